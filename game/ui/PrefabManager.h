#pragma once
// A name-to-template loader with a cache of the instances it created: each template name is
// instantiated once and its component T handed out from then on (the UI manager keeps its panels so).
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/assets/Template.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/settings/SettingsLoader.h"
#include "game/data/Debugger.h"
#include "game/settings/UIPrefabSetting.h"

namespace pellorin {

// A template name that no loaded model knows.
class PrefabNotFoundError : public std::out_of_range {
  public:
    using std::out_of_range::out_of_range;
};

// A model whose prefabName is already in the name map.
class DuplicatePrefabError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

template <class T>
class PrefabManager {
  public:
    using LoadedCallback = std::function<void(T*, const PrefabModel&)>;

    explicit PrefabManager(engine::World& world) : world_(&world) {}

    // Loads the UI settings asset at `configPath` (relative to the asset root) and adds its models.
    void LoadConfig(const std::string& configPath) {
        auto setting = LoadUIPrefabSetting(engine::TemplateLibrary::Of(*world_).Assets(), configPath);
        LoadConfig(*setting);
    }
    // Adds every model under its prefabName. A name already present stops the loading there (the
    // models before it stay added).
    void LoadConfig(const UIPrefabSetting& setting) {
        for (const UIPrefabModel& model : setting.models) {
            if (_pathDic.count(model.prefabName))
                throw DuplicatePrefabError("prefab name \"" + model.prefabName + "\" is listed twice");
            _pathDic.emplace(model.prefabName, PrefabModel{model.prefabName, model.prefabPath});
        }
    }
    void SetOnLoadedPrefab(LoadedCallback handler) { OnLoadedPrfab = std::move(handler); }

    // The cached instance of `name`, or a new one made from its template (cached from then on). The
    // callback hears both. A cached instance whose object has been destroyed meanwhile is made anew.
    T* LoadPrefab(const std::string& name) {
        auto cached = _objCacheDic.find(name);
        if (cached != _objCacheDic.end()) {
            if (T* obj = cached->second.Get()) {
                if (OnLoadedPrfab) OnLoadedPrfab(obj, ModelOf(name));
                return obj;
            }
            _objCacheDic.erase(cached);
        }
        auto it = _pathDic.find(name);
        if (it == _pathDic.end())
            throw PrefabNotFoundError(debugger_detail::Format("prefab {0} is not exit!", {name}));
        const PrefabModel& model = it->second;
        engine::SceneObject* obj = engine::TemplateLibrary::Of(*world_).Instantiate(model.prefabPath);
        T* component = obj->GetComponent<T>();
        if (!component) {
            // An instance nobody could reach again would only pile up: drop it.
            Debugger::LogError("prefab " + name + " (" + model.prefabPath + ") has no " + typeid(T).name() +
                              " on its root");
            obj->Destroy();
            return nullptr;
        }
        _objCacheDic[name] = component;
        if (OnLoadedPrfab) OnLoadedPrfab(component, model);
        return component;
    }

    // Destroys the cached instance of `name` and forgets it; nothing when there is none.
    void RemovePrefab(const std::string& name) {
        auto cached = _objCacheDic.find(name);
        if (cached == _objCacheDic.end()) return;
        if (T* obj = cached->second.Get()) obj->Owner().Destroy();
        _objCacheDic.erase(cached);
    }

    bool HasModel(const std::string& name) const { return _pathDic.count(name) > 0; }
    // The cached instance, if any (no loading).
    T* Cached(const std::string& name) const {
        auto it = _objCacheDic.find(name);
        return it == _objCacheDic.end() ? nullptr : it->second.Get();
    }

    std::map<std::string, PrefabModel> _pathDic;
    std::map<std::string, engine::Ref<T>> _objCacheDic;
    LoadedCallback OnLoadedPrfab;

  private:
    PrefabModel ModelOf(const std::string& name) const {
        auto it = _pathDic.find(name);
        return it == _pathDic.end() ? PrefabModel{name, ""} : it->second;
    }
    engine::World* world_;
};

}  // namespace pellorin
