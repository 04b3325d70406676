#include "game/data/PlayerPrefsGame.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

#include "engine/assets/Json.h"
#include "game/data/Debugger.h"

namespace pellorin {

namespace {

using engine::PrefsKind;
using engine::PrefsValue;

}  // namespace

namespace detail {
// The saves of the open SaveScope, by key text (nothing: a deletion), and whether every key goes first.
struct PendingSaves {
    std::map<std::string, std::optional<PrefsValue>> writes;
    bool clearAll = false;
};

struct PrefsState {
    std::mutex mutex;
    std::shared_ptr<engine::PrefsStore> store;
    // Writes the store refused, by key text (nothing: a deletion); read in place of the store's rows
    // and retried until they go through.
    std::map<std::string, std::optional<PrefsValue>> unsaved;
    PlayerPrefsGame::SaveFailures failures;
    // Key texts just kept aside by a read of the wrong kind: the record's own repair that follows is
    // the same damage, so it neither keeps the value again nor logs a second line.
    std::set<std::string> justKept;
    std::atomic<bool> testMode{false};
    int scopeDepth = 0;
    PendingSaves pending;
};
}  // namespace detail

namespace {

using detail::PendingSaves;
using detail::PrefsState;

std::shared_ptr<engine::PrefsStore> Current(PrefsState& s) {
    std::lock_guard lock(s.mutex);
    if (!s.store) throw std::logic_error("PlayerPrefsGame: the preferences store has not been opened");
    return s.store;
}

// A value as the log shows it: strings quoted, numbers as numbers.
std::string Shown(const PrefsValue& v) {
    if (std::holds_alternative<std::string>(v)) return "\"" + std::get<std::string>(v) + "\"";
    return engine::PrefsValueText(v);
}

const char* KindWithArticle(PrefsKind kind) {
    switch (kind) {
        case PrefsKind::Int:
            return "an int";
        case PrefsKind::Float:
            return "a float";
        case PrefsKind::String:
            return "a string";
    }
    return "a value";
}

void NoteFailure(PrefsState& s, const std::string& text, const std::optional<PrefsValue>& value, const engine::PrefsError& e) {
    bool first = false;
    {
        std::lock_guard lock(s.mutex);
        auto& f = s.failures;
        first = std::find(f.failedKeys.begin(), f.failedKeys.end(), text) == f.failedKeys.end();
        if (first) f.failedKeys.push_back(text);
        f.fault = e.Fault();
        f.lastError = e.what();
        s.unsaved[text] = value;
    }
    // Once per key: a store that stays read-only must not flood the log at every save.
    if (first)
        Debugger::LogError(std::string(value ? "cannot save " : "cannot delete ") + text + ": " + e.what() +
                          "; the game keeps it in memory and tries again");
}

// Writes again every refused write, all in one transaction: the saves of one action that were refused
// together go in together.
bool RetryUnsaved(PrefsState& s, engine::PrefsStore& store) {
    std::map<std::string, std::optional<PrefsValue>> todo;
    {
        std::lock_guard lock(s.mutex);
        todo = s.unsaved;
    }
    if (todo.empty()) return true;
    std::vector<engine::PrefsWrite> writes;
    for (const auto& [text, value] : todo) writes.push_back({text, value});
    try {
        store.Apply(writes);
    } catch (const engine::PrefsError& e) {
        std::lock_guard lock(s.mutex);
        s.failures.fault = e.Fault();
        s.failures.lastError = e.what();
        return false;
    }
    std::vector<std::string> saved;
    {
        std::lock_guard lock(s.mutex);
        for (const auto& [text, value] : todo) {
            // Only if no newer value was kept meanwhile.
            if (auto it = s.unsaved.find(text); it != s.unsaved.end() && it->second == value) {
                s.unsaved.erase(it);
                saved.push_back(text);
            }
        }
    }
    for (const auto& text : saved) Debugger::Log("saved " + text + " on a retry");
    std::lock_guard lock(s.mutex);
    return s.unsaved.empty();
}

// Writes a value (or, with nothing, deletes the key text); a refusal is kept for a retry. True when the
// store took it.
bool WriteText(PrefsState& s, const std::string& text, const std::optional<PrefsValue>& value) {
    auto store = Current(s);
    {
        std::lock_guard lock(s.mutex);
        if (s.scopeDepth > 0) {
            s.pending.writes[text] = value;
            return true;
        }
    }
    try {
        if (value)
            store->Set(text, *value);
        else
            store->DeleteKey(text);
    } catch (const engine::PrefsError& e) {
        NoteFailure(s, text, value, e);
        return false;
    }
    bool more = false;
    {
        std::lock_guard lock(s.mutex);
        s.unsaved.erase(text);
        more = !s.unsaved.empty();
    }
    // The store takes writes again: what it refused before goes in now.
    if (more) RetryUnsaved(s, *store);
    return true;
}

// What the open scope or the refused saves hold for a key text, before the store is asked: nothing
// when they hold nothing for it; an empty inner value when they hold its deletion. The caller holds the
// lock.
std::optional<std::optional<PrefsValue>> HeldLocked(PrefsState& s, const std::string& text) {
    if (s.scopeDepth > 0) {
        if (auto it = s.pending.writes.find(text); it != s.pending.writes.end()) return it->second;
        if (s.pending.clearAll) return std::optional<PrefsValue>();
    }
    if (auto it = s.unsaved.find(text); it != s.unsaved.end()) return it->second;
    return std::nullopt;
}

// Stores the scope's saves in one transaction; a refusal keeps all of them for the retry.
void CommitPending(PrefsState& s, PendingSaves pending) {
    if (pending.writes.empty() && !pending.clearAll) return;
    std::shared_ptr<engine::PrefsStore> store;
    {
        std::lock_guard lock(s.mutex);
        store = s.store;
    }
    if (!store) {
        Debugger::LogError("PlayerPrefsGame: the store was closed while a save scope was open; its saves are lost");
        return;
    }
    std::vector<engine::PrefsWrite> writes;
    for (auto& [text, value] : pending.writes) writes.push_back({text, value});
    try {
        store->Apply(writes, pending.clearAll);
    } catch (const engine::PrefsError& e) {
        if (pending.clearAll) Debugger::LogError(std::string("cannot delete all keys: ") + e.what());
        for (const auto& w : writes) NoteFailure(s, w.key, w.value, e);
        return;
    }
    bool more = false;
    {
        std::lock_guard lock(s.mutex);
        if (pending.clearAll) s.unsaved.clear();
        for (const auto& w : writes) s.unsaved.erase(w.key);
        more = !s.unsaved.empty();
    }
    if (more) RetryUnsaved(s, *store);
}

// Values that mean "never stored", and floats that are no number, are not progress to keep.
std::optional<std::string> Unstorable(const PrefsValue& v) {
    if (auto* i = std::get_if<int32_t>(&v); i && *i == PlayerPrefsGame::DefaultInt)
        return "it is the \"never stored\" marker " + std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) {
        if (!std::isfinite(*f)) return "a float that is not finite cannot be stored";
        if (*f == PlayerPrefsGame::DefaultFloat) return "it is the \"never stored\" marker -9996";
    }
    if (auto* str = std::get_if<std::string>(&v); str && *str == PlayerPrefsGame::DefaultStr)
        return "it is the \"never stored\" marker \"DefaultStrValue\"";
    return std::nullopt;
}

void Save(PrefsState& s, PersistenceKey key, const PrefsValue& value) {
    std::string text = PlayerPrefsGame::KeyText(key, s.testMode);
    if (auto why = Unstorable(value)) {
        Debugger::LogError("cannot save " + text + " = " + Shown(value) + ": " + *why);
        return;
    }
    WriteText(s, text, value);
}

// True (once) when a read of the wrong kind has just kept this key text aside.
bool TakeJustKept(PrefsState& s, const std::string& text) {
    std::lock_guard lock(s.mutex);
    return s.justKept.erase(text) > 0;
}

// Keeps `bad` under text + "_Damaged" and logs `problem`; false (and nothing done) when a read of the
// wrong kind has just done so for the same damage.
bool KeepAside(PrefsState& s, const std::string& text, const PrefsValue& bad, const std::string& problem, bool isRecord) {
    if (TakeJustKept(s, text)) return false;
    const std::string backup = text + PlayerPrefsGame::DamagedSuffix;
    WriteText(s, backup, bad);
    if (isRecord)
        Debugger::LogError("stored record " + text + " cannot be read (" + problem + "); its text is kept under " +
                          backup + " and the record goes on from what is sound in it. Text: " +
                          std::get<std::string>(bad));
    else
        Debugger::LogError("stored value " + text + " " + problem + "; the bad value is kept under " + backup +
                          ". Value: " + Shown(bad));
    return true;
}

template <class T>
constexpr PrefsKind KindOfT() {
    if constexpr (std::is_same_v<T, int32_t>) return PrefsKind::Int;
    if constexpr (std::is_same_v<T, float>) return PrefsKind::Float;
    return PrefsKind::String;
}

// A value of kind T read back from the text of a row of another kind.
template <class T>
std::optional<T> ReadBack(const std::string& text) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (text == PlayerPrefsGame::DefaultStr) return std::nullopt;
        return text;
    } else {
        auto d = PlayerPrefsGame::NumberFromText(text);
        if constexpr (std::is_same_v<T, int32_t>) {
            // A flag written out as a word.
            if (text == "false" || text == "False") return 0;
            if (text == "true" || text == "True") return 1;
            if (!d) return std::nullopt;
            if (*d < double(INT32_MIN) || *d > double(INT32_MAX)) return std::nullopt;
            int32_t i = int32_t(std::llround(*d));
            if (i == PlayerPrefsGame::DefaultInt) return std::nullopt;
            return i;
        } else {
            if (!d || std::fabs(*d) > double(FLT_MAX)) return std::nullopt;
            float f = float(*d);
            if (f == PlayerPrefsGame::DefaultFloat) return std::nullopt;
            return f;
        }
    }
}

template <class T>
T Read(PrefsState& s, PersistenceKey key, T defaultValue) {
    auto store = Current(s);
    std::string text = PlayerPrefsGame::KeyText(key, s.testMode);
    {
        std::lock_guard lock(s.mutex);
        if (auto held = HeldLocked(s, text)) {
            if (*held && std::holds_alternative<T>(**held)) return std::get<T>(**held);
            return defaultValue;
        }
    }
    std::optional<engine::PrefsRawRow> row;
    try {
        row = store->GetRaw(text);
    } catch (const engine::PrefsError& e) {
        Debugger::LogError("cannot read " + text + ", using its default: " + e.what());
        return defaultValue;
    }
    if (!row || (row->value && std::holds_alternative<T>(*row->value))) {
        TakeJustKept(s, text);  // whatever was kept aside before has been dealt with
        if (!row) return defaultValue;
        return std::get<T>(std::move(*row->value));
    }
    // Asked for another kind than the key's own: the code's mistake, and the row is left alone.
    const auto own = PersistenceKeyKind(key);
    if (!own || *own != KindOfT<T>()) return defaultValue;

    const PrefsValue bad = row->value ? *row->value : PrefsValue(row->text);
    std::optional<T> back = ReadBack<T>(row->text);
    std::string problem =
        row->value ? std::string("holds ") + KindWithArticle(engine::KindOf(*row->value)) + " where " +
                         KindWithArticle(*own) + " belongs"
                   : "holds \"" + row->text + "\" marked as '" + row->kind + "', which it is not";
    problem += back ? "; it is read back as " + Shown(PrefsValue(*back))
                    : std::string("; no ") + engine::PrefsKindName(*own) + " can be read from it";
    TakeJustKept(s, text);  // a damage of its own, whatever came before
    KeepAside(s, text, bad, problem, false);
    {
        std::lock_guard lock(s.mutex);
        s.justKept.insert(text);
    }
    WriteText(s, text, back ? std::optional<PrefsValue>(PrefsValue(*back)) : std::nullopt);
    return back ? *back : defaultValue;
}

}  // namespace

PlayerPrefsGame::PlayerPrefsGame() : state_(std::make_unique<detail::PrefsState>()) {}

PlayerPrefsGame::PlayerPrefsGame(std::shared_ptr<engine::PrefsStore> store, bool testMode) : PlayerPrefsGame() {
    if (store) Open(std::move(store));
    SetTestMode(testMode);
}

PlayerPrefsGame::~PlayerPrefsGame() = default;

void PlayerPrefsGame::Open(std::shared_ptr<engine::PrefsStore> store) {
    if (!store) throw std::invalid_argument("PlayerPrefsGame::Open: no store");
    auto& s = *state_;
    std::lock_guard lock(s.mutex);
    s.store = std::move(store);
    s.unsaved.clear();
    s.failures = {};
    s.justKept.clear();
    s.pending = {};
}

void PlayerPrefsGame::Close() {
    auto& s = *state_;
    std::lock_guard lock(s.mutex);
    s.store.reset();
}

bool PlayerPrefsGame::IsOpen() const {
    auto& s = *state_;
    std::lock_guard lock(s.mutex);
    return s.store != nullptr;
}

engine::PrefsStore& PlayerPrefsGame::Store() const {
    return *Current(*state_);
}

void PlayerPrefsGame::SetTestMode(bool isTest) {
    state_->testMode = isTest;
}
bool PlayerPrefsGame::IsTestMode() const {
    return state_->testMode;
}

// A number without a name is refused, since all such numbers would otherwise share the text "" or
// "_Test".
std::string PlayerPrefsGame::KeyText(PersistenceKey key, bool test) {
    std::string text(PersistenceKeyName(key));
    if (text.empty())
        throw std::out_of_range("PersistenceKey " + std::to_string(static_cast<int32_t>(key)) + " is no key");
    if (test) text += TestStr;
    return text;
}

std::string PlayerPrefsGame::KeyText(PersistenceKey key) const {
    return KeyText(key, state_->testMode);
}

void PlayerPrefsGame::SaveData(PersistenceKey key, bool value) {
    Save(*state_, key, PrefsValue(int32_t(value ? 1 : 0)));
}

void PlayerPrefsGame::SaveData(PersistenceKey key, int32_t value) {
    Save(*state_, key, PrefsValue(value));
}

void PlayerPrefsGame::SaveData(PersistenceKey key, float value) {
    Save(*state_, key, PrefsValue(value));
}

void PlayerPrefsGame::SaveData(PersistenceKey key, const std::string& value) {
    Save(*state_, key, PrefsValue(value));
}

std::string PlayerPrefsGame::GetDataStr(PersistenceKey key, const std::string& defaultValue) {
    return Read<std::string>(*state_, key, defaultValue);
}

int32_t PlayerPrefsGame::GetDataInt(PersistenceKey key, int32_t defaultValue) {
    return Read<int32_t>(*state_, key, defaultValue);
}

float PlayerPrefsGame::GetDataFloat(PersistenceKey key, float defaultValue) {
    return Read<float>(*state_, key, defaultValue);
}

IntBoolean PlayerPrefsGame::GetDataBoolean(PersistenceKey key) {
    int32_t value = GetDataInt(key, DefaultInt);
    return value == DefaultInt ? IntBoolean::Empty() : IntBoolean(value);
}

bool PlayerPrefsGame::HasKey(PersistenceKey key) {
    auto store = Current(*state_);
    const std::string text = KeyText(key);
    {
        auto& s = *state_;
        std::lock_guard lock(s.mutex);
        if (auto held = HeldLocked(s, text)) return held->has_value();
    }
    try {
        return store->HasKey(text);
    } catch (const engine::PrefsError& e) {
        Debugger::LogError("cannot read " + text + ": " + e.what());
        return false;
    }
}

void PlayerPrefsGame::KeepDamagedRecord(PersistenceKey key, const std::string& badText,
                                        const std::string& problem) {
    KeepAside(*state_, KeyText(key), PrefsValue(badText), problem, true);
}

std::optional<nlohmann::ordered_json> PlayerPrefsGame::ParseRecord(PersistenceKey key,
                                                                   const std::string& text,
                                                                   bool requireObject) {
    // A record nested too deep is damage too, refused before it is built.
    if (engine::FindTooDeepNesting(text)) {
        KeepDamagedRecord(key, text, "arrays and objects nested deeper than " + std::to_string(engine::kMaxJsonDepth));
        return std::nullopt;
    }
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

void PlayerPrefsGame::KeepRecordCopy(PersistenceKey key, const std::string& text, int dropped) {
    const std::string keyText = KeyText(key);
    if (TakeJustKept(*state_, keyText)) return;
    const std::string backup = keyText + DamagedSuffix;
    WriteText(*state_, backup, PrefsValue(text));
    Debugger::Log("stored record " + keyText + ": " + std::to_string(dropped) +
                 " entries dropped or repaired; the stored text is kept under " + backup);
}

void PlayerPrefsGame::RepairValue(PersistenceKey key, const PrefsValue& bad, const PrefsValue& sound,
                                  const std::string& problem) {
    const std::string text = KeyText(key);
    // A value just read back from a row of the wrong kind has been kept and logged already.
    if (!KeepAside(*state_, text, bad, problem + "; it is replaced by " + Shown(sound), false))
        Debugger::Log("stored value " + text + " = " + Shown(bad) + " " + problem + "; it is replaced by " +
                     Shown(sound));
    Save(*state_, key, sound);
}

void PlayerPrefsGame::RepairMissing(PersistenceKey key, const PrefsValue& sound, const std::string& where) {
    const std::string text = KeyText(key);
    const bool first = !TakeJustKept(*state_, text);
    const std::string line = "stored value " + text + " is missing from " + where + "; it is set to " + Shown(sound);
    if (first)
        Debugger::LogWarning(line);
    else
        Debugger::Log(line);
    Save(*state_, key, sound);
}

bool PlayerPrefsGame::RepairMarker(PersistenceKey marker, const std::vector<PersistenceKey>& recordKeys,
                                   const std::string& record) {
    bool stored = false;
    for (PersistenceKey key : recordKeys) stored = stored || HasKey(key);
    if (!stored) return false;
    const std::string where = record + " whose data is stored (the record is kept, not created anew)";
    // Still there, it holds a number that is no marker (-1, -9996); a text was kept aside by the read.
    if (HasKey(marker))
        RepairValue(marker, PrefsValue(GetDataInt(marker, DefaultInt)), PrefsValue(int32_t{0}),
                    "is not a marker of " + where);
    else
        RepairMissing(marker, PrefsValue(int32_t{0}), where);
    return true;
}

std::optional<double> PlayerPrefsGame::NumberFromText(std::string_view text) {
    std::string t(text);
    const char* begin = t.c_str();
    while (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r') ++begin;
    if (!*begin) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    double d = std::strtod(begin, &end);
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (end == begin || *end != '\0' || errno == ERANGE || !std::isfinite(d)) return std::nullopt;
    return d;
}

PlayerPrefsGame::SaveScope::SaveScope(PlayerPrefsGame& prefs)
    : prefs_(prefs), exceptions_(std::uncaught_exceptions()) {
    auto& s = *prefs_.state_;
    std::lock_guard lock(s.mutex);
    outermost_ = s.scopeDepth == 0;
    before_ = std::make_unique<detail::PendingSaves>(s.pending);
    ++s.scopeDepth;
}

PlayerPrefsGame::SaveScope::~SaveScope() {
    auto& s = *prefs_.state_;
    detail::PendingSaves done;
    {
        std::lock_guard lock(s.mutex);
        --s.scopeDepth;
        if (std::uncaught_exceptions() > exceptions_) {
            s.pending = std::move(*before_);
            return;
        }
        if (!outermost_) return;
        done = std::move(s.pending);
        s.pending = {};
    }
    try {
        CommitPending(s, std::move(done));
    } catch (const std::exception& e) {
        Debugger::LogException(e);
    }
}

bool PlayerPrefsGame::InSaveScope() const {
    auto& s = *state_;
    std::lock_guard lock(s.mutex);
    return s.scopeDepth > 0;
}

PlayerPrefsGame::SaveFailures PlayerPrefsGame::SaveFailureReport() {
    auto& s = *state_;
    std::lock_guard lock(s.mutex);
    SaveFailures report = s.failures;
    for (const std::string& key : report.failedKeys)
        if (s.unsaved.count(key)) report.unsavedKeys.push_back(key);
    return report;
}

bool PlayerPrefsGame::RetryUnsavedSaves() {
    return RetryUnsaved(*state_, *Current(*state_));
}

void PlayerPrefsGame::ClearGroup(int32_t low, Which which) {
    Current(*state_);  // no store: the wiring mistake shows here
    SaveScope together(*this);
    for (const auto& entry : kPersistenceKeys) {
        const PersistenceKey member = entry.first;
        // Unsigned distance: members below the range wrap around to large numbers and are never taken.
        uint32_t offset = static_cast<uint32_t>(static_cast<int32_t>(member) - low);
        if (offset > 99u) continue;
        if (which != Which::Plain) WriteText(*state_, KeyText(member, true), std::nullopt);
        if (which != Which::Test) WriteText(*state_, KeyText(member, false), std::nullopt);
    }
}

void PlayerPrefsGame::ClearUserData() {
    ClearGroup(100, Which::Plain);
    Debugger::Log("已清除 正式 用户 数据");
}

void PlayerPrefsGame::ClearTestUserData() {
    ClearGroup(100, Which::Test);
    Debugger::Log("已清除 测试 用户 数据");
}

void PlayerPrefsGame::ClearSystemData() {
    ClearGroup(300, Which::Plain);
    Debugger::Log("已清除 正式 系统 数据");
}

void PlayerPrefsGame::ClearTestSystemData() {
    ClearGroup(300, Which::Test);
    Debugger::Log("已清除 测试 系统 数据");
}

void PlayerPrefsGame::ClearFarmData() {
    ClearGroup(400, Which::Plain);
    Debugger::Log("已清除 正式 农场 数据");
}

void PlayerPrefsGame::ClearTestFarmData() {
    ClearGroup(400, Which::Test);
    Debugger::Log("已清除 测试 农场 数据");
}

void PlayerPrefsGame::ClearCheckInData() {
    ClearGroup(600, Which::Plain);
    Debugger::Log("已清除 正式 签到 数据");
}

void PlayerPrefsGame::ClearTestCheckInData() {
    ClearGroup(600, Which::Test);
    Debugger::Log("已清除 测试 签到 数据");
}

void PlayerPrefsGame::ClearTutorialData() {
    ClearGroup(500, Which::Both);
    Debugger::Log("已重置教程");
}

void PlayerPrefsGame::ClearAllData() {
    auto store = Current(*state_);
    {
        auto& s = *state_;
        std::lock_guard lock(s.mutex);
        if (s.scopeDepth > 0) {
            s.pending.writes.clear();
            s.pending.clearAll = true;
            return;
        }
    }
    try {
        store->DeleteAll();
    } catch (const engine::PrefsError& e) {
        // Nothing to keep for a retry: the keys are still there, as the store says.
        Debugger::LogError(std::string("cannot delete all keys: ") + e.what());
        return;
    }
    auto& s = *state_;
    std::lock_guard lock(s.mutex);
    s.unsaved.clear();
}

}  // namespace pellorin
