#pragma once
// The simple class name of a type ("MainPanel" for pellorin::MainPanel): panels are listed in the UI
// settings under their class name, and the generic open/close calls derive the name from the type.
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

namespace pellorin {

template <class T>
std::string ClassNameOf() {
    const char* mangled = typeid(T).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Strip the namespaces, but not inside template arguments.
    size_t end = name.find('<');
    size_t pos = name.rfind("::", end == std::string::npos ? std::string::npos : end);
    return pos == std::string::npos ? name : name.substr(pos + 2);
}

}  // namespace pellorin
