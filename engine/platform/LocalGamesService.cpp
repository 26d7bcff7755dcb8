#include "engine/platform/LocalGamesService.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "engine/platform/IdToken.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollView.h"

namespace engine {
namespace {

// Share of the list's view one press of Up or Down scrolls the page.
constexpr float kPageScrollStep = 0.6f;

// An absent member counts as an empty list, so a table may leave out leaderboards or achievements
// altogether, but a member of another kind throws. The order of the list is kept and later becomes
// the row order of the pages.
std::vector<GamesCatalogue::Entry> ReadEntries(const JsonValue& table, const char* member, const Settings& settings) {
    std::vector<GamesCatalogue::Entry> entries;
    auto list = table.find(member);
    if (list == table.end()) return entries;
    if (!list->is_array()) throw std::runtime_error(std::string("\"") + member + "\" is not a list");
    for (const JsonValue& item : *list) {
        if (!item.is_object() || !item.contains("setting") || !item["setting"].is_string()) {
            throw std::runtime_error(std::string("an entry of \"") + member + "\" names no setting");
        }
        const std::string key = "gamesService." + item["setting"].get<std::string>();
        GamesCatalogue::Entry entry;
        entry.id = settings.GetString(key);
        // Left in, an entry with an empty identifier would be found by a lookup for an empty
        // string. Skipping it does not stop the rest of the list from being read.
        if (entry.id.empty()) {
            Log::Warning("The games-service identifier " + key + " is not set; its page entry is left out");
            continue;
        }
        entry.title = item.value("title", "");
        entry.description = item.value("description", "");
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Null means the identifier is unknown, and the first of two equal identifiers wins. The pointer
// leads into the vector, so it lasts only as long as the vector is left unchanged.
const GamesCatalogue::Entry* FindIn(const std::vector<GamesCatalogue::Entry>& entries, const std::string& id) {
    for (const auto& e : entries)
        if (e.id == id) return &e;
    return nullptr;
}

// Rounds down, so 99.9 shows as "99%" and unfinished progress cannot read as 100%.
std::string Percent(double progress) { return std::to_string(static_cast<int>(std::floor(progress))) + "%"; }

}  // namespace

GamesCatalogue GamesCatalogue::FromTable(const std::string& tableJson, const Settings& settings) {
    std::optional<JsonValue> table = TryParseJson(tableJson);
    if (!table || !table->is_object()) throw std::runtime_error("the games-service table is not a JSON object");
    GamesCatalogue catalogue;
    catalogue.leaderboards = ReadEntries(*table, "leaderboards", settings);
    catalogue.achievements = ReadEntries(*table, "achievements", settings);
    return catalogue;
}

const GamesCatalogue::Entry* GamesCatalogue::FindLeaderboard(const std::string& id) const {
    return FindIn(leaderboards, id);
}

const GamesCatalogue::Entry* GamesCatalogue::FindAchievement(const std::string& id) const {
    return FindIn(achievements, id);
}

// Fills only what the settings hold: catalogue, recordFile, pageStyle and clock keep their
// defaults for the caller to set. A bad value is replaced with a warning and does not stop the
// start.
GamesServiceOptions GamesServiceOptions::FromSettings(const Settings& settings, bool headless) {
    GamesServiceOptions options;
    options.account = settings.GetString("gamesService.account");
    if (!options.account.empty() && !LooksLikeEmail(options.account)) {
        // The value itself may be an address with a typo: it is not written to the log.
        Log::Warning("gamesService.account is not an e-mail address; the local profile signs in instead");
        // An empty account makes the constructor fall back to LocalProfileAccount.
        options.account.clear();
    }
    options.signIn = settings.GetBool("gamesService.signIn", true);
    options.idTokenKey = settings.GetString("gamesService.idTokenKey");
    int lifetime = settings.GetInt("gamesService.idTokenLifetime", 3600);
    // With a lifetime of 0 the expiry would equal the signing time, and CheckIdToken already
    // refuses a token when now equals exp.
    if (lifetime <= 0) {
        Log::Warning("gamesService.idTokenLifetime must be a positive number of seconds; 3600 is used");
        lifetime = 3600;
    }
    options.idTokenLifetime = lifetime;
    // Without headless the outcome stays at its Success default, even if the setting is present.
    if (headless) {
        const std::string outcome = settings.GetString("gamesService.headlessOutcome", "success");
        if (outcome == "success") options.outcome = SignInStatus::Success;
        else if (outcome == "cancelled") options.outcome = SignInStatus::Canceled;
        else if (outcome == "failed") options.outcome = SignInStatus::Failed;
        else Log::Warning("gamesService.headlessOutcome \"" + outcome +
                          "\" is none of success, cancelled, failed; success is used");
    }
    return options;
}

// Tries the password database for the effective user, then USER, then "player", so the part before
// the "@" is never empty. A user "Ann Lee" becomes "Ann_Lee@localhost".
std::string LocalProfileAccount() {
    std::string name;
    // getpwuid_r stores the strings that entry points to in this buffer, so it has to live until
    // the name is copied. The call can return 0 and still find nobody, which is why found is
    // tested as well.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name) {
        name = found->pw_name;
    }
    if (name.empty())
        if (const char* user = std::getenv("USER")) name = user;
    // Only the characters an address's local part takes without quoting.
    std::string clean;
    // Works byte by byte: a UTF-8 letter of two bytes turns into two underscores.
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '_' || c == '-' || c == '+';
        clean += plain ? c : '_';
    }
    if (clean.empty()) clean = "player";
    return clean + "@localhost";
}

// Checks the shape only: "a@b" passes, while "@b", "a@" and "a@b@c" do not.
bool LooksLikeEmail(const std::string& text) {
    size_t at = text.find('@');
    if (at == std::string::npos || at == 0 || at + 1 == text.size() || text.find('@', at + 1) != std::string::npos) {
        return false;
    }
    // Taken as unsigned so that bytes from 0x80 up, as in UTF-8 text, pass; as negative chars they
    // would fall below the space.
    for (unsigned char c : text)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

// _record is built from the member _options, since the parameter has been moved from by then. This
// relies on _options being declared before _record in the class.
LocalGamesService::LocalGamesService(World& world, GamesServiceOptions options)
    : _world(world), _options(std::move(options)), _record(_options.recordFile) {
    if (_options.account.empty()) _options.account = LocalProfileAccount();
    _record.Load();
}

int64_t LocalGamesService::Now() const {
    if (_options.clock) return _options.clock();
    return WallClock::NowSeconds();
}

// Nothing runs here: fn stays queued until PollInput, so whatever it refers to must still be alive
// then.
void LocalGamesService::Later(std::function<void()> fn) { _later.push_back(std::move(fn)); }

// Queued callbacks run before the page's keys are handled, so a page opened by a callback takes
// the keys of this same frame.
void LocalGamesService::PollInput(World& world) {
    // Only what was asked before this frame: a callback that asks again waits for the next one.
    std::vector<std::function<void()>> due;
    // The swap also keeps the loop valid, because a running callback may add to _later.
    due.swap(_later);
    for (auto& fn : due) {
        // Caught one by one: an exception that left the loop would take the remaining callbacks
        // with it, as they are no longer in _later.
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("A games-service callback failed: ") + e.what());
        } catch (...) {
            Log::Error("A games-service callback failed");
        }
    }

    Input* input = world.GetSystem<Input>();
    if (IsPageOpen() && input) {
        // The page covers the game: its keys are the page's. Back and a remote's confirm close it
        // (its close button is its only control); Up and Down scroll a list longer than the screen.
        const bool close = input->KeyDown(Key::Escape) || input->KeyDown(Key::ControllerButton0);
        if (auto* list = _page ? _page->Owner().GetInChildren<ScrollView>() : nullptr) {
            if (input->KeyDown(Key::Up)) list->ScrollByViewports(kPageScrollStep);
            else if (input->KeyDown(Key::Down)) list->ScrollByViewports(-kPageScrollStep);
        }
        // Comes after the page has read its own keys and before it closes, so the press that
        // closes the page does not reach the game in that frame.
        for (size_t k = 0; k < KeyCount; ++k) input->ConsumeKey(static_cast<Key>(k));
        if (close) ClosePage();
    }
}

// Also serves as a restart: the player is signed out and the cached token dropped, while the
// record, an open page and the queued callbacks stay. The new generation number is what makes an
// older queued sign-in report Canceled.
void LocalGamesService::Initialize() {
    ++_generation;
    _initialized = true;
    _signedIn = false;
    _email.clear();
    _idToken.clear();
    _idTokenExpiry = 0;
}

// The status is fixed at the time of the call, but the player is signed in only when the queued
// step runs. Not being initialised outweighs the signIn option, so NotConfigured replaces even a
// Canceled.
void LocalGamesService::SignIn(bool /*allowPrompt*/, SignInCallback callback) {
    SignInStatus status = _options.signIn ? _options.outcome : SignInStatus::Canceled;
    if (!_initialized) {
        Log::Warning("The games service was asked to sign in before it was initialised");
        status = SignInStatus::NotConfigured;
    }
    // The flag limits this to one warning for each service object; the sign-in itself still
    // succeeds.
    if (status == SignInStatus::Success && _options.idTokenKey.empty() && !_warnedKey) {
        _warnedKey = true;
        Log::Warning("gamesService.idTokenKey is not set: a game server will not accept the ID token");
    }
    const int generation = _generation;
    // Asked for in generation 1 and followed by an Initialize before the poll, this step finds
    // generation 2, reports Canceled and leaves _signedIn alone.
    Later([this, status, generation, callback = std::move(callback)] {
        SignInStatus reported = status;
        if (generation != _generation) {
            // The client was started afresh meanwhile; this sign-in no longer counts.
            reported = SignInStatus::Canceled;
        } else if (status == SignInStatus::Success) {
            _signedIn = true;
            _email = _options.account;
        }
        // Called after the state is set, so the callback can already ask for the e-mail address
        // and the token.
        if (callback) callback(reported);
    });
}

std::string LocalGamesService::GetEmail() const { return _signedIn ? _email : std::string(); }

// Const for the caller, yet it renews the cached token, which is why both cache fields are
// mutable. With a lifetime of 3600, a token signed at 1000 expires at 4600: a call at 4599 returns
// the same text, and one at 4600 signs a new token that lasts until 8200.
std::string LocalGamesService::GetIdToken() const {
    if (!_signedIn) return {};
    const int64_t now = Now();
    // A token is handed out until it expires, then a fresh one is signed, as a real client renews.
    if (_idToken.empty() || now >= _idTokenExpiry) {
        _idTokenExpiry = now + _options.idTokenLifetime;
        _idToken = MakeIdToken({_email, _idTokenExpiry}, _options.idTokenKey);
    }
    return _idToken;
}

// Refusals go through the queue as well, so a caller is not called back from inside its own
// report. An empty callback queues nothing.
void LocalGamesService::Answer(ReportCallback callback, bool success) {
    if (callback) Later([callback = std::move(callback), success] { callback(success); });
}

// The score reaches the record only with a signed-in player, a known leaderboard and a score of 0
// or more; from there the record's own answer becomes the result. A negative score for an unknown
// leaderboard is logged as negative.
bool LocalGamesService::SubmitScore(long long score, const std::string& leaderboardId, ReportCallback callback) {
    bool ok = _signedIn && _options.catalogue.FindLeaderboard(leaderboardId) && score >= 0;
    if (!_signedIn) {
        Log::Warning("A score was reported while no player is signed in to the games service");
    } else if (!ok) {
        Log::Warning("A score was refused by the games service: " +
                     std::string(score < 0 ? "it is negative" : "the leaderboard is unknown"));
    } else {
        ok = _record.SubmitScore(_email, leaderboardId, score);
    }
    Answer(std::move(callback), ok);
    return ok;
}

bool LocalGamesService::SubmitProgress(const std::string& achievementId, double progress, ReportCallback callback) {
    // Both 0 and 100 are accepted, while NaN and infinities are refused. If the achievement is
    // unknown and the progress is out of range too, the warning names the achievement.
    bool ok = _signedIn && _options.catalogue.FindAchievement(achievementId) && std::isfinite(progress) &&
              progress >= 0 && progress <= 100;
    if (!_signedIn) {
        Log::Warning("Achievement progress was reported while no player is signed in to the games service");
    } else if (!ok) {
        Log::Warning("Achievement progress was refused by the games service: " +
                     std::string(_options.catalogue.FindAchievement(achievementId) ? "the progress is not 0 to 100"
                                                                                    : "the achievement is unknown"));
    } else {
        ok = _record.SetProgress(_email, achievementId, progress);
    }
    Answer(std::move(callback), ok);
    return ok;
}

// False means only that no player is signed in. An unknown identifier still opens the page and
// returns true, with no row highlighted.
bool LocalGamesService::OpenLeaderboard(const std::string& leaderboardId) {
    if (!_signedIn) {
        Log::Warning("The leaderboard was asked for while no player is signed in to the games service");
        return false;
    }
    if (!_options.catalogue.FindLeaderboard(leaderboardId))
        Log::Warning("The leaderboard asked for is unknown to the games service; every leaderboard is shown");
    GamesPageContent content;
    content.heading = "LEADERBOARD";
    content.subheading = "Best scores of " + _email;
    content.emptyText = "No leaderboards yet";
    for (const auto& board : _options.catalogue.leaderboards) {
        GamesPageRow row;
        row.title = board.title;
        row.detail = board.description;
        // A best score of 0 is still a score; the dash stands for having none at all.
        auto best = _record.BestScore(_email, board.id);
        row.value = best ? std::to_string(*best) : "-";
        row.valueCaption = best ? "BEST" : "NO SCORE YET";
        // With boards A, B and C in the catalogue and B asked for, the rows come out as B, A, C.
        row.highlighted = board.id == leaderboardId;
        // The board asked for comes first.
        if (row.highlighted) content.rows.insert(content.rows.begin(), std::move(row));
        else content.rows.push_back(std::move(row));
    }
    OpenPage(content);
    return true;
}

bool LocalGamesService::OpenAchievements() {
    if (!_signedIn) {
        Log::Warning("The achievements were asked for while no player is signed in to the games service");
        return false;
    }
    GamesPageContent content;
    content.heading = "ACHIEVEMENTS";
    content.emptyText = "No achievements yet";
    int unlocked = 0;
    for (const auto& achievement : _options.catalogue.achievements) {
        GamesPageRow row;
        row.title = achievement.title;
        row.detail = achievement.description;
        const double progress = _record.Progress(_email, achievement.id);
        // Progress of 99.9 is not done: it shows "99%", fills the bar to 0.999 and is left out of
        // the unlocked count.
        const bool done = progress >= 100;
        unlocked += done;
        row.value = done ? "UNLOCKED" : Percent(progress);
        row.progress = static_cast<float>(progress / 100);
        row.highlighted = done;
        content.rows.push_back(std::move(row));
    }
    // Built after the loop because it needs the final count.
    content.subheading = std::to_string(unlocked) + " of " + std::to_string(_options.catalogue.achievements.size()) +
                         " unlocked";
    OpenPage(content);
    return true;
}

// The verdict is dropped here because the callback carries it to the caller.
void LocalGamesService::ReportScore(long long score, const std::string& leaderboardId, ReportCallback callback) {
    SubmitScore(score, leaderboardId, std::move(callback));
}

void LocalGamesService::ReportProgress(const std::string& achievementId, double progress, ReportCallback callback) {
    SubmitProgress(achievementId, progress, std::move(callback));
}

void LocalGamesService::ShowLeaderboard(const std::string& leaderboardId) { OpenLeaderboard(leaderboardId); }

void LocalGamesService::ShowAchievements() { OpenAchievements(); }

void LocalGamesService::OpenPage(const GamesPageContent& content) {
    // One page at a time: a second request replaces the first.
    ClosePage();
    // The page's close action captures this service, so the service has to outlive the page.
    SceneObject& root = BuildGamesPage(_world, content, _options.pageStyle, [this] { ClosePage(); });
    _page = root.Get<Canvas>();
}

bool LocalGamesService::IsPageOpen() const { return static_cast<bool>(_page); }

// May be called with no page open, as OpenPage does each time; the scene is then left alone.
// Clearing the reference here makes IsPageOpen false at once.
void LocalGamesService::ClosePage() {
    if (Canvas* page = _page.Get()) page->Owner().Destroy();
    _page.Reset();
}

// Passes the options on unchanged, so the caller must have set recordFile for the record to be
// kept on disk.
DesktopGamesService::DesktopGamesService(World& world, GamesServiceOptions options)
    : LocalGamesService(world, std::move(options)) {}

namespace {

// The path has to be cleared before the base constructor runs, since that is where the record is
// built and loaded.
GamesServiceOptions InMemory(GamesServiceOptions options) {
    options.recordFile.clear();
    return options;
}

}  // namespace

HeadlessGamesService::HeadlessGamesService(World& world, GamesServiceOptions options)
    : LocalGamesService(world, InMemory(std::move(options))) {}

// Counts requests, not successes: a sign-in that ends Canceled, Failed or NotConfigured is
// included.
void HeadlessGamesService::SignIn(bool allowPrompt, SignInCallback callback) {
    ++_signIns;
    LocalGamesService::SignIn(allowPrompt, std::move(callback));
}

// Goes through SubmitScore because the base ReportScore does not hand back the verdict. The value
// is stored as a double, so a score beyond 2^53 may lose its last digits here, though the record
// receives it whole.
void HeadlessGamesService::ReportScore(long long score, const std::string& leaderboardId, ReportCallback callback) {
    bool accepted = SubmitScore(score, leaderboardId, std::move(callback));
    _reports.push_back({Report::Kind::Score, leaderboardId, static_cast<double>(score), accepted});
}

// Refused progress is listed too, with the value as it was given and accepted set to false.
void HeadlessGamesService::ReportProgress(const std::string& achievementId, double progress,
                                          ReportCallback callback) {
    bool accepted = SubmitProgress(achievementId, progress, std::move(callback));
    _reports.push_back({Report::Kind::Progress, achievementId, progress, accepted});
}

// Page requests carry no number, so their value is 0.
void HeadlessGamesService::ShowLeaderboard(const std::string& leaderboardId) {
    bool accepted = OpenLeaderboard(leaderboardId);
    _reports.push_back({Report::Kind::ShowLeaderboard, leaderboardId, 0, accepted});
}

void HeadlessGamesService::ShowAchievements() {
    bool accepted = OpenAchievements();
    _reports.push_back({Report::Kind::ShowAchievements, "", 0, accepted});
}

}  // namespace engine
