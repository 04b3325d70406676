#pragma once
// A list of texts as one record: the dialog texts keep one per farm animal (its speech lines).
#include <string>
#include <vector>

namespace pellorin {

struct StringListObj {
    std::vector<std::string> strs;

    bool operator==(const StringListObj&) const = default;
};

}  // namespace pellorin
