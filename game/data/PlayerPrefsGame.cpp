#include "game/data/PlayerPrefsGame.h"

#include <atomic>
#include <mutex>
#include <stdexcept>

#include "game/data/Debuger.h"

namespace pellorin {

namespace {

struct OpenStore {
    std::mutex mutex;
    std::shared_ptr<engine::PrefsStore> store;
};

OpenStore& TheStore() {
    static OpenStore s;
    return s;
}

std::atomic<bool> testMode{false};

std::shared_ptr<engine::PrefsStore> Current() {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    if (!s.store) throw std::logic_error("PlayerPrefsGame: the preferences store has not been opened");
    return s.store;
}

// A failed save or read is logged and the game goes on with what it has: the store's own message says
// what went wrong (disk full, file removed).
template <class F>
void Save(PersistenceKey key, F&& write) {
    auto store = Current();
    std::string text = PlayerPrefsGame::KeyText(key);
    try {
        write(*store, text);
    } catch (const engine::PrefsError& e) {
        Debuger::LogError("cannot save " + text + ": " + e.what());
    }
}

template <class T, class F>
T Read(PersistenceKey key, T defaultValue, F&& read) {
    auto store = Current();
    std::string text = PlayerPrefsGame::KeyText(key);
    try {
        if (auto v = read(*store, text)) return std::move(*v);
    } catch (const engine::PrefsError& e) {
        Debuger::LogError("cannot read " + text + ", using its default: " + e.what());
    }
    return defaultValue;
}

}  // namespace

void PlayerPrefsGame::Open(std::shared_ptr<engine::PrefsStore> store) {
    if (!store) throw std::invalid_argument("PlayerPrefsGame::Open: no store");
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.store = std::move(store);
}

void PlayerPrefsGame::Close() {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.store.reset();
}

bool PlayerPrefsGame::IsOpen() {
    auto& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.store != nullptr;
}

engine::PrefsStore& PlayerPrefsGame::Store() {
    return *Current();
}

void PlayerPrefsGame::SetTestMode(bool isTest) {
    testMode = isTest;
}
bool PlayerPrefsGame::IsTestMode() {
    return testMode;
}

PlayerPrefsGame& PlayerPrefsGame::instance() {
    static PlayerPrefsGame theInstance;
    return theInstance;
}

std::string PlayerPrefsGame::KeyText(PersistenceKey key, bool test) {
    std::string text(PersistenceKeyName(key));
    if (text.empty())
        throw std::out_of_range("PersistenceKey " + std::to_string(static_cast<int32_t>(key)) + " is no key");
    if (test) text += TestStr;
    return text;
}

std::string PlayerPrefsGame::KeyText(PersistenceKey key) {
    return KeyText(key, testMode);
}

void PlayerPrefsGame::SaveData(PersistenceKey key, bool value) {
    Save(key, [&](engine::PrefsStore& s, const std::string& k) { s.SetInt(k, value ? 1 : 0); });
}

void PlayerPrefsGame::SaveData(PersistenceKey key, int32_t value) {
    Save(key, [&](engine::PrefsStore& s, const std::string& k) { s.SetInt(k, value); });
}

void PlayerPrefsGame::SaveData(PersistenceKey key, float value) {
    Save(key, [&](engine::PrefsStore& s, const std::string& k) { s.SetFloat(k, value); });
}

void PlayerPrefsGame::SaveData(PersistenceKey key, const std::string& value) {
    Save(key, [&](engine::PrefsStore& s, const std::string& k) { s.SetString(k, value); });
}

std::string PlayerPrefsGame::GetDataStr(PersistenceKey key, const std::string& defaultValue) {
    return Read(key, defaultValue,
                [](engine::PrefsStore& s, const std::string& k) { return s.GetString(k); });
}

int32_t PlayerPrefsGame::GetDataInt(PersistenceKey key, int32_t defaultValue) {
    return Read(key, defaultValue, [](engine::PrefsStore& s, const std::string& k) { return s.GetInt(k); });
}

float PlayerPrefsGame::GetDataFloat(PersistenceKey key, float defaultValue) {
    return Read(key, defaultValue, [](engine::PrefsStore& s, const std::string& k) { return s.GetFloat(k); });
}

IntBoolen PlayerPrefsGame::GetDataBoolen(PersistenceKey key) {
    int32_t value = GetDataInt(key, DefaultInt);
    return value == DefaultInt ? IntBoolen::Empty() : IntBoolen(value);
}

void PlayerPrefsGame::KeepDamagedRecord(PersistenceKey key, const std::string& badText,
                                        const std::string& problem) {
    auto store = Current();
    std::string text = KeyText(key);
    std::string backup = text + DamagedSuffix;
    try {
        store->SetString(backup, badText);
        Debuger::LogError("stored record " + text + " cannot be read (" + problem +
                          "); its text is kept under " + backup +
                          " and the record starts from its defaults. Text: " + badText);
    } catch (const engine::PrefsError& e) {
        Debuger::LogError("stored record " + text + " cannot be read (" + problem +
                          ") and cannot be kept aside: " + e.what() + ". Text: " + badText);
    }
}

std::optional<nlohmann::ordered_json> PlayerPrefsGame::ParseRecord(PersistenceKey key,
                                                                   const std::string& text,
                                                                   bool requireObject) {
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        KeepDamagedRecord(key, text, "not valid JSON");
        return std::nullopt;
    }
    if (requireObject && !json.is_object()) {
        KeepDamagedRecord(key, text, std::string("a JSON object was expected, found ") + json.type_name());
        return std::nullopt;
    }
    return json;
}

void PlayerPrefsGame::ClearGroup(int32_t low, Which which) {
    auto store = Current();
    for (const auto& [member, name] : kPersistenceKeys) {
        // Unsigned distance: members below the range wrap around to large numbers and are never taken.
        uint32_t offset = static_cast<uint32_t>(static_cast<int32_t>(member) - low);
        if (offset > 99u) continue;
        try {
            if (which != Which::Plain) store->DeleteKey(KeyText(member, true));
            if (which != Which::Test) store->DeleteKey(KeyText(member, false));
        } catch (const engine::PrefsError& e) {
            Debuger::LogError("cannot delete " + std::string(name) + ": " + e.what());
        }
    }
}

void PlayerPrefsGame::ClearUserData() {
    ClearGroup(100, Which::Plain);
    Debuger::Log("已清除 正式 用户 数据");
}

void PlayerPrefsGame::ClearTestUserData() {
    ClearGroup(100, Which::Test);
    Debuger::Log("已清除 测试 用户 数据");
}

void PlayerPrefsGame::ClearSystemData() {
    ClearGroup(300, Which::Plain);
    Debuger::Log("已清除 正式 系统 数据");
}

void PlayerPrefsGame::ClearTestSystemData() {
    ClearGroup(300, Which::Test);
    Debuger::Log("已清除 测试 系统 数据");
}

void PlayerPrefsGame::ClearFarmData() {
    ClearGroup(400, Which::Plain);
    Debuger::Log("已清除 正式 农场 数据");
}

void PlayerPrefsGame::ClearTestFarmData() {
    ClearGroup(400, Which::Test);
    Debuger::Log("已清除 测试 农场 数据");
}

void PlayerPrefsGame::ClearChcekInData() {
    ClearGroup(600, Which::Plain);
    Debuger::Log("已清除 正式 签到 数据");
}

void PlayerPrefsGame::ClearTestCheckInData() {
    ClearGroup(600, Which::Test);
    Debuger::Log("已清除 测试 签到 数据");
}

void PlayerPrefsGame::ClearTutorialData() {
    ClearGroup(500, Which::Both);
    Debuger::Log("已重置教程");
}

void PlayerPrefsGame::ClearAllData() {
    auto store = Current();
    try {
        store->DeleteAll();
    } catch (const engine::PrefsError& e) {
        Debuger::LogError(std::string("cannot delete all keys: ") + e.what());
    }
}

}  // namespace pellorin
