/*
 * Keeps the best scores and achievement progress of each account in memory and mirrors them to one
 * JSON file. Load fills the memory through ReadText; SubmitScore and SetProgress change it and
 * call Save, which writes the whole record as Text gives it. Construction reads nothing, so Load
 * must come before the first change, or that change would replace the stored file with a nearly
 * empty record. Load also decides, through _writable, whether later saves may touch the file.
 */
#include "engine/platform/GamesRecord.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/storage/SafeFile.h"

namespace engine {
namespace {

// ReadText accepts this number alone, so raising it without reading the old format too would have
// existing files set aside as damaged.
constexpr int kFormat = 1;

}  // namespace

GamesRecord::GamesRecord(std::filesystem::path file) : _file(std::move(file)) {}

GamesRecord::LoadOutcome GamesRecord::Load() {
    _players.clear();
    // Each Load starts with writing allowed again, so an earlier read failure does not outlast a
    // later successful load.
    _writable = true;
    if (_file.empty()) return LoadOutcome::Missing;

    std::error_code ec;
    const auto size = std::filesystem::file_size(_file, ec);
    // The size is checked before reading, so an oversized file is never brought into memory. When
    // the size cannot be told, the read below decides whether the file is missing or unreadable.
    const bool tooLarge = !ec && size > MaxFileBytes;
    std::string text, error;
    if (!tooLarge) {
        switch (ReadWholeFile(_file, text, error)) {
            case ReadResult::Missing: return LoadOutcome::Missing;
            case ReadResult::Failed:
                _writable = false;
                Log::Error("The games-service record cannot be read (" + error +
                           "); scores and achievements are kept for this run only");
                return LoadOutcome::Unreadable;
            case ReadResult::Read: break;
        }
        if (ReadText(text)) return LoadOutcome::Loaded;
    }

    _players.clear();
    std::string moveError;
    auto aside = SetFileAside(_file, moveError);
    if (!aside) {
        // The damaged file is still in place, so saving is turned off to keep it from being
        // overwritten.
        _writable = false;
        Log::Error("The games-service record " + _file.string() + " is damaged and cannot be moved aside (" +
                   moveError + "); scores and achievements are kept for this run only");
        return LoadOutcome::Unreadable;
    }
    Log::Error("The games-service record " + _file.string() + (tooLarge ? " is too large" : " is damaged") +
               "; it was moved to " + aside->string() + " and a new one was started");
    // Writing stays on here: the old file is out of the way and the next change creates a new one.
    return LoadOutcome::SetAside;
}

bool GamesRecord::ReadText(std::string_view text) {
    std::optional<JsonValue> root = TryParseJson(text);
    if (!root || !root->is_object()) return false;
    auto format = root->find("format");
    auto players = root->find("players");
    if (format == root->end() || *format != kFormat || players == root->end() || !players->is_object()) return false;

    // Entries are gathered apart and moved in at the end, so one bad value rejects the whole text
    // and leaves the current record untouched.
    std::map<std::string, Player> read;
    for (auto& [account, entry] : players->items()) {
        if (!entry.is_object()) return false;
        Player player;
        // A section may be absent, which counts as having no entries; one that is present must be
        // an object.
        if (auto scores = entry.find("scores"); scores != entry.end()) {
            if (!scores->is_object()) return false;
            for (auto& [id, value] : scores->items()) {
                // Scores are counts: negative or beyond a long long is not a score the service took.
                if (!value.is_number_integer()) return false;
                // The unsigned case is compared before any conversion, since 9223372036854775808
                // would not fit a long long. A value such as -1 takes the signed branch and is
                // refused there.
                if (value.is_number_unsigned() ? value.get<unsigned long long>() > LLONG_MAX : value.get<long long>() < 0)
                    return false;
                player.scores[id] = value.get<long long>();
            }
        }
        if (auto achievements = entry.find("achievements"); achievements != entry.end()) {
            if (!achievements->is_object()) return false;
            for (auto& [id, value] : achievements->items()) {
                if (!value.is_number()) return false;
                double progress = value.get<double>();
                // The range is tested in negated form so that a NaN, which fails both comparisons,
                // would be refused too.
                if (!(progress >= 0 && progress <= 100)) return false;
                player.achievements[id] = progress;
            }
        }
        read[account] = std::move(player);
    }
    _players = std::move(read);
    return true;
}

std::string GamesRecord::Text() const {
    JsonValue root = JsonValue::object();
    root["format"] = kFormat;
    JsonValue players = JsonValue::object();
    for (const auto& [account, player] : _players) {
        JsonValue entry = JsonValue::object();
        // Both sections are written even when empty, so each account has the same shape in the
        // file.
        entry["scores"] = JsonValue::object();
        for (const auto& [id, score] : player.scores) entry["scores"][id] = score;
        entry["achievements"] = JsonValue::object();
        for (const auto& [id, progress] : player.achievements) entry["achievements"][id] = progress;
        players[account] = std::move(entry);
    }
    root["players"] = std::move(players);
    return ToCompactText(root) + "\n";
}

bool GamesRecord::Save() {
    // Without a path there is nothing to write, which counts as success.
    if (_file.empty()) return true;
    if (!_writable) return false;
    std::string text;
    try {
        // Account names and IDs come from the callers; text that is not UTF-8 throws while the
        // JSON is written out, before the file is touched.
        text = Text();
    } catch (const JsonError&) {
        Log::Error("The games-service record holds text that is not UTF-8 and was not written");
        return false;
    }
    std::string error;
    // The text holds the whole record, so a save that succeeds also stores changes that an earlier
    // failed one left in memory.
    if (!WriteFileAtomically(_file, text, error)) {
        Log::Error("The games-service record cannot be written: " + error);
        return false;
    }
    return true;
}

bool GamesRecord::SubmitScore(const std::string& account, const std::string& leaderboardId, long long score) {
    auto& scores = _players[account].scores;
    auto it = scores.find(leaderboardId);
    // With 40 stored, 35 or another 40 answers true without writing; 52 replaces it and is saved.
    // A first score is stored whatever its value.
    if (it != scores.end() && it->second >= score) return true;
    scores[leaderboardId] = score;
    return Save();
}

bool GamesRecord::SetProgress(const std::string& account, const std::string& achievementId, double progress) {
    // Checked before clamping, because infinity would become a full 100 and a NaN would pass
    // through std::clamp unchanged.
    if (!std::isfinite(progress)) return false;
    // A report of 130 counts as 100 and one of -5 as 0.
    progress = std::clamp(progress, 0.0, 100.0);
    auto& achievements = _players[account].achievements;
    auto it = achievements.find(achievementId);
    if (it != achievements.end() && it->second >= progress) return true;
    achievements[achievementId] = progress;
    return Save();
}

// None means no score was recorded, which differs from a best score of 0. The lookup adds no entry
// for an unknown account.
std::optional<long long> GamesRecord::BestScore(const std::string& account, const std::string& leaderboardId) const {
    auto player = _players.find(account);
    if (player == _players.end()) return std::nullopt;
    auto it = player->second.scores.find(leaderboardId);
    if (it == player->second.scores.end()) return std::nullopt;
    return it->second;
}

// Unlike BestScore, this does not tell an unknown account or achievement from one at 0.
double GamesRecord::Progress(const std::string& account, const std::string& achievementId) const {
    auto player = _players.find(account);
    if (player == _players.end()) return 0;
    auto it = player->second.achievements.find(achievementId);
    return it == player->second.achievements.end() ? 0 : it->second;
}

}  // namespace engine
