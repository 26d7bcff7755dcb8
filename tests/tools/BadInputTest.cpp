/*
 * Runs the built game and save tool as child processes on broken settings, scripts, saves, pipes
 * and asset folders, and checks the exit code, the printed message and the save's bytes. SetUp
 * makes a fresh folder holding a good save. A table of cases then passes through one loop: lay out
 * the input, run the program to its end, compare, write the intact save back. The cases share that
 * folder and run in order, so whatever a case leaves there besides the save and run.log is still
 * present for the later ones. A second test covers a save that cannot be opened at all.
 */
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "engine/json/JsonRecord.h"
#include "engine/storage/PrefFileFormat.h"
#include "engine/storage/PrefStore.h"
#include "game/data/LocalSave.h"
#include "game/data/UserData.h"
#include "game/framework/Const.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSecret = "046235ad11e761698d7300c2bb6af2c5";

// Makes missing parent folders first, so a case can name a nested path such as
// config/kickvane/settings.json. The stream is a temporary and closes at the end of its statement,
// so the text is in the file before any program starts.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A file of the given size without writing it: a hole reads as zeros.
void Sized(const fs::path& file, uintmax_t bytes) {
    // Creates the file, or cuts an old one to nothing, because resize_file needs a file that
    // exists and would keep old bytes at its start.
    Write(file, "");
    fs::resize_file(file, bytes);
}

// Bad input for both programs, each tried on a game with a save in place: the run must end with
// the exit code and message the README gives, and the save's bytes must be as they were.
class BadInputTest : public ::testing::Test {
public:
    // Public because the cases' prepare functions reach them through a BadInputTest&, where
    // protected members would be out of their reach.
    fs::path root, data, store;

    // Runs once for each test, so the two tests never share a folder or a save. A failed ASSERT
    // here also keeps the test body from running on a half-made folder.
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "kv-bad-input-XXXXXX";
        // mkdtemp replaces the X's in the string itself, so the pattern holds the real folder name
        // afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        data = root / "data";
        store = data / engine::PrefStore::FileName;
        fs::copy_file(fs::path(KV_ASSET_DIR) / "settings.default.json", root / "good.json");
        Tromlet::Const::GAME_SECRET = kSecret;
        Tromlet::UserData player("", {});
        // A recognisable amount: the export cases look for "TotalDollar": 1234 in what the tool
        // wrote, which shows that this record came out and not an empty one.
        player.TotalDollar = 1234;
        Tromlet::LocalSave save(data);
        ASSERT_TRUE(save.Save("User", &player, true));
    }
    // Also runs after a failed assertion, when the save may still have the mode 0 that the
    // unreadable-save test gave it.
    void TearDown() override {
        ::chmod(store.c_str(), 0600);
        // remove_all deletes a symbolic link itself and does not follow it, so the links to the
        // game's own pictures and sounds go while the folders behind them stay.
        fs::remove_all(root);
    }

protected:
    // Puts the test's folder in place of each "@", wherever it stands in an argument:
    // "0:@/shot.png" becomes "0:", the folder, then "/shot.png". Arguments without one, such as
    // /proc/self, pass unchanged.
    std::vector<std::string> Args(const std::vector<std::string>& args) const {
        std::vector<std::string> out;
        for (std::string a : args) {
            // The search goes on behind the inserted path, so an "@" in the folder's own name is
            // not replaced again, which would never end.
            for (size_t at = a.find('@'); at != std::string::npos; at = a.find('@', at + root.string().size()))
                a.replace(at, 1, root.string());
            out.push_back(a);
        }
        return out;
    }
    // Names in the data folder that mark a save moved out of the way. Both tests expect none: a
    // program that renamed the save and then stopped with the right message would still fail here.
    std::vector<std::string> SetAsideFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(data)) {
            std::string name = entry.path().filename().string();
            if (name.find(".corrupt-") != std::string::npos || name.find(".unreadable-") != std::string::npos)
                names.push_back(name);
        }
        return names;
    }
};

// One row of the table. It is filled by position, so a new field belongs at the end with a
// default, or the existing rows shift. The text fields are bare pointers and must outlive the loop
// that runs the cases; most are literals, the generated names live in damageNames.
struct Case {
    const char* what;
    // Lays out the bad input under the fixture's folders.
    std::function<void(BadInputTest&)> prepare;
    // A reference, bound to the program paths in ChildProcess.h, which live as long as the
    // process. A temporary string here would be gone before the case runs.
    const std::string& program;
    std::vector<std::string> args;  // "@" stands for the test's folder
    // In the rows below, 1 goes with settings, saves, assets and files that cannot be used, 3 with
    // a script that cannot be used, and 0 with exports that must succeed.
    int exit;
    // Looked for as a part of the output, in which standard output and standard error are mixed.
    const char* message;
    // The message must also be in the log file "@/run.log".
    bool inLogFile = false;
    // The environment of the run, over the test program's own.
    std::map<std::string, std::optional<std::string>> env = {};
    // An "@" is replaced here too, which lets a case feed a prepared file to the program.
    const char* stdinFile = "/dev/null";
    // As on a full disk: no file the run writes may grow past this many bytes.
    std::optional<rlim_t> fileSizeLimit = std::nullopt;
};

TEST_F(BadInputTest, EachEndsWithItsExitCodeAndMessageAndLeavesTheSaveAsItWas) {
    const std::string& game = child::kGame;
    const std::string& tool = child::kSaveTool;
    auto none = [](BadInputTest&) {};
    // Two frames, so a game that wrongly accepts the bad input ends soon with another exit code
    // instead of running on.
    const std::vector<std::string> headless{"--headless", "--frames", "2", "--data-dir", "@/data"};
    // Adds no settings file of its own: each case names one, or leaves it out to test the search
    // for the player's own.
    auto run = [&](std::vector<std::string> extra) {
        std::vector<std::string> all = headless;
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };
    // Flips some bits of the middle byte. The mask is not zero, so the byte surely changes, while
    // the file keeps its length.
    auto dumpDamage = [](BadInputTest& t) {
        std::string bytes = child::ReadAll(t.store);
        bytes[bytes.size() / 2] ^= 0x5a;
        Write(t.store, bytes);
    };
    // Holds the store's lock as a running game does, until the test ends.
    static int heldLock = -1;
    auto holdLock = [](BadInputTest& t) {
        // flock ties the lock to this one opening of the file. The child inherits the descriptor,
        // but when it opens the lock file itself it gets a separate opening, which conflicts with
        // this one.
        heldLock = ::open((t.store.string() + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
        ASSERT_EQ(::flock(heldLock, LOCK_EX), 0);
    };
    // The save filled to just under the size the store will read, the player record kept.
    auto nearlyFull = [](BadInputTest& t) {
        engine::PrefEntries entries;
        std::string error;
        ASSERT_TRUE(engine::DecodePrefFile(child::ReadAll(t.store), entries, error)) << error;
        for (int i = 0; i < 7; ++i) entries["Filler" + std::to_string(i)] = std::string(engine::PrefStore::MaxValueBytes, 'f');
        // An empty entry first, so that the encoded size already counts the cost of its key and
        // only the value's length is left to work out.
        entries["Filler7"] = "";
        const size_t room = engine::PrefStore::MaxFileBytes - engine::EncodePrefFile(entries).size();
        // Leaves about 40 bytes free. Setting 100 more characters cannot fit, while the save as it
        // stands is still small enough to be read, so the refusal comes from the write and not
        // from the load.
        entries["Filler7"] = std::string(room - 40, 'f');
        Write(t.store, engine::EncodePrefFile(entries));
        Tromlet::UserData player("", {});
        // The longer id makes the imported record outgrow the stored one by more than the gap left
        // above; a record of the same size would simply take the old one's place.
        player.UserId = std::string(200, 'u');
        Write(t.root / "user.json", engine::ToJson(player).dump());
    };
    // A save larger than the disk has room for, so that no write of it fits while the run's own
    // output (also a file of the run) does.
    auto roomyStore = [](BadInputTest& t) {
        engine::PrefEntries entries;
        std::string error;
        ASSERT_TRUE(engine::DecodePrefFile(child::ReadAll(t.store), entries, error)) << error;
        // 262144 bytes, twice the 131072 that the full-disk case allows any file of the run.
        entries["Filler"] = std::string(256 << 10, 'f');
        Write(t.store, engine::EncodePrefFile(entries));
    };
    // The save's bytes move elsewhere unchanged and the store's path becomes a link to them, so
    // the only thing wrong with this save is the link.
    auto storeIsALink = [](BadInputTest& t) {
        fs::create_directories(t.root / "elsewhere");
        fs::rename(t.store, t.root / "elsewhere/prefs.dat");
        fs::create_symlink(t.root / "elsewhere/prefs.dat", t.store);
    };
    // A pipe the test reads, open in every run as the shell's redirections are.
    int pipeEnds[2];
    // Plain pipe descriptors stay open across exec, so each child has the write end under the same
    // number and /dev/fd/N means this pipe there too. Nothing reads until all cases are done, so
    // the exports must fit in the pipe's buffer.
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const std::string pipeFd = std::to_string(pipeEnds[1]);
    auto fifo = [](const char* name) {
        return [name](BadInputTest& t) { ASSERT_EQ(::mkfifo((t.root / name).c_str(), 0600), 0); };
    };
    // Called after every run, whether or not the case took the lock; -1 marks that there is
    // nothing to close. The child has ended by then, so its inherited copy no longer keeps the
    // lock alive.
    auto releaseLock = [] {
        if (heldLock >= 0) ::close(heldLock);
        heldLock = -1;
    };

    // Leftovers matter when adding a row. The player's settings file from the second case stays in
    // the folder, for instance, but only that case points XDG_CONFIG_HOME at it.
    std::vector<Case> cases = {
        // Settings the game cannot use.
        {"a number too large for a double", [](BadInputTest& t) { Write(t.root / "huge.json", R"({"x":1e400})"); },
         game, run({"--settings", "@/huge.json", "--log-file", "@/run.log"}), 1, "a number is too large", true},
        {"the same in the player's own settings file",
         [](BadInputTest& t) { Write(t.root / "config/kickvane/settings.json", R"({"x":1e400})"); }, game, run({}), 1,
         "a number is too large", false, {{"XDG_CONFIG_HOME", "@/config"}}},
        {"--settings naming a directory", [](BadInputTest& t) { fs::create_directories(t.root / "folder"); }, game,
         run({"--settings", "@/folder"}), 1, "is a directory"},
        {"a settings file over 1 MB", [](BadInputTest& t) { Sized(t.root / "big.json", (1u << 20) + 1); }, game,
         run({"--settings", "@/big.json"}), 1, "is larger than 1048576 bytes"},
        {"settings without gameSecret", [](BadInputTest& t) { Write(t.root / "nosecret.json", R"({"server":{}})"); },
         game, run({"--settings", "@/nosecret.json", "--log-file", "@/run.log"}), 1, "The setting gameSecret", true},
        {"the save tool with settings without gameSecret",
         [](BadInputTest& t) { Write(t.root / "nosecret.json", R"({"server":{}})"); }, tool,
         {"--data-dir", "@/data", "--settings", "@/nosecret.json", "show"}, 1, "gameSecret"},
        // A window with nowhere to open.
        {"a window run with no display", none, game, {"--frames", "2", "--data-dir", "@/data", "--settings", "@/good.json"},
         1, "no display", false, {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}}},
        // Scripts.
        {"a script that is a directory", [](BadInputTest& t) { fs::create_directories(t.root / "script.d"); }, game,
         run({"--settings", "@/good.json", "--script", "@/script.d", "--log-file", "@/run.log"}), 3,
         "script.d: is a directory", true},
        {"a script that cannot be read", none, game, run({"--settings", "@/good.json", "--script", "@/missing.txt"}), 3,
         "missing.txt: cannot be read"},
        {"a script over 16 MB", [](BadInputTest& t) { Sized(t.root / "long.txt", (16u << 20) + 1); }, game,
         run({"--settings", "@/good.json", "--script", "@/long.txt"}), 3, "is larger than 16777216 bytes"},
        // Data directories and saves the game may not use.
        {"a data directory that is a file", [](BadInputTest& t) { Write(t.root / "plain", "x"); }, game,
         {"--headless", "--frames", "2", "--data-dir", "@/plain", "--settings", "@/good.json"}, 1,
         "the data directory"},
        {"a data directory nothing can be written in", none, game,
         {"--headless", "--frames", "2", "--data-dir", "/proc/self", "--settings", "@/good.json"}, 1, "cannot"},
        {"a save another program holds", holdLock, game, run({"--settings", "@/good.json"}), 1,
         "is in use by another program"},
        {"a write while another program holds the save", holdLock, tool,
         {"--data-dir", "@/data", "--settings", "@/good.json", "set", "Extra", "text"}, 1, "is in use by another program"},
        // Reading never moves a save, and reports its damage.
        {"show on a damaged save", dumpDamage, tool, {"--data-dir", "@/data", "--settings", "@/good.json", "show"}, 1,
         "is damaged"},
        {"get on a damaged save", dumpDamage, tool, {"--data-dir", "@/data", "--settings", "@/good.json", "get", "User"},
         1, "is damaged"},
        {"export on a damaged save", dumpDamage, tool,
         {"--data-dir", "@/data", "--settings", "@/good.json", "export", "User", "@/user.json"}, 1, "is damaged"},
        {"a stored record over 1 MB",
         [](BadInputTest& t) {
             // 1048577 characters, one more than a record may have. The file around it is properly
             // encoded and far below the limit for a whole save, so it is the record that gets
             // refused, not a damaged file.
             engine::PrefEntries entries{{"User", std::string((1u << 20) + 1, 'A')}};
             Write(t.store, engine::EncodePrefFile(entries));
         },
         tool, {"--data-dir", "@/data", "--settings", "@/good.json", "show", "User"}, 1, "more than the 1048576"},
        // Files that must never be replaced.
        {"export over a symbolic link",
         [](BadInputTest& t) {
             Write(t.root / "target.txt", "mine");
             fs::create_symlink(t.root / "target.txt", t.root / "link.json");
         },
         tool, {"--data-dir", "@/data", "--settings", "@/good.json", "export", "User", "@/link.json"}, 1,
         "is a symbolic link"},
        {"export into a pipe nobody reads", [](BadInputTest& t) { ::mkfifo((t.root / "pipe").c_str(), 0600); }, tool,
         {"--data-dir", "@/data", "--settings", "@/good.json", "export", "User", "@/pipe"}, 1,
         "a pipe that nothing reads from"},
        {"export to /dev/null writes through", none, tool,
         {"--data-dir", "@/data", "--settings", "@/good.json", "export", "User", "/dev/null"}, 0, "Exported User"},
        {"export to /dev/fd/N, a pipe, writes through", none, tool,
         {"--data-dir", "@/data", "--settings", "@/good.json", "export", "User", "/dev/fd/" + pipeFd}, 0,
         "Exported User"},
        {"export to /proc/self/fd/N, a pipe, writes through", none, tool,
         {"--data-dir", "@/data", "--settings", "@/good.json", "export", "User", "/proc/self/fd/" + pipeFd}, 0,
         "Exported User"},
        {"export to /dev/stdout redirected to a file writes to that file", none, tool,
         {"--data-dir", "@/data", "--settings", "@/good.json", "export", "User", "/dev/stdout"}, 0,
         "\"TotalDollar\": 1234"},
        {"export to a link to /dev/null writes through",
         [](BadInputTest& t) { fs::create_symlink("/dev/null", t.root / "null-link"); }, tool,
         {"--data-dir", "@/data", "--settings", "@/good.json", "export", "User", "@/null-link"}, 0, "Exported User"},
        // Pipes nothing writes to are not waited on for ever.
        {"--settings naming a pipe nothing writes to", fifo("settings.fifo"), game,
         run({"--settings", "@/settings.fifo"}), 1, "a pipe that nothing wrote to"},
        {"--script naming a pipe nothing writes to", fifo("script.fifo"), game,
         run({"--settings", "@/good.json", "--script", "@/script.fifo"}), 3, "a pipe that nothing wrote to"},
        {"a screenshot over a symbolic link",
         [](BadInputTest& t) {
             Write(t.root / "target.txt", "mine");
             // Needs a name no earlier case used, since create_symlink throws when the name is
             // taken.
             fs::create_symlink(t.root / "target.txt", t.root / "shot.png");
         },
         game, run({"--settings", "@/good.json", "--screenshot", "0:@/shot.png"}), 1, "is a symbolic link"},
        // Sizes.
        {"an import over 1 MB", [](BadInputTest& t) { Sized(t.root / "big-user.json", (1u << 20) + 1); }, tool,
         {"--data-dir", "@/data", "--settings", "@/good.json", "import", "User", "@/big-user.json"}, 1,
         "is larger than 1048576 bytes"},
        {"a set from standard input over 1 MB", [](BadInputTest& t) { Sized(t.root / "big.txt", (1u << 20) + 10); },
         tool, {"--data-dir", "@/data", "--settings", "@/good.json", "set", "Extra", "-"}, 1,
         "is larger than 1048576 bytes", false, {}, "@/big.txt"},
        {"a set that would make the save larger than it may be read", nearlyFull, tool,
         {"--data-dir", "@/data", "--settings", "@/good.json", "set", "Extra", std::string(100, 'x')}, 1,
         "more than the 8388608 a save may have"},
        {"an import that would make the save larger than it may be read", nearlyFull, tool,
         {"--data-dir", "@/data", "--settings", "@/good.json", "import", "User", "@/user.json"}, 1,
         "more than the 8388608 a save may have"},
        // Saves the game cannot make.
        {"a save that is a symbolic link", storeIsALink, game, run({"--settings", "@/good.json"}), 1,
         "is a symbolic link"},
        {"a session on a full disk", roomyStore, game,
         {"--headless", "--seconds", "10", "--data-dir", "@/data", "--settings", "@/good.json"}, 1,
         "the game could not be saved", false, {}, "/dev/null", 128 << 10},
    };

    // Damaged game data in an asset folder of its own (the pictures and sounds are the game's):
    // every start that cannot finish ends with its message, never a run without a game.
    struct Damage {
        const char* name;
        // Null means that the file is removed instead of rewritten.
        std::function<std::string(const std::string&)> damage;  // the file's new text from its old
    };
    const Damage damages[] = {
        {"truncated", [](const std::string& text) { return text.substr(0, text.size() / 2); }},
        {"empty", [](const std::string&) { return std::string(); }},
        {"[]", [](const std::string&) { return std::string("[]"); }},
        {"with an invalid entry",
         [](const std::string& text) {
             // One edit serves all the files: each condition touches only a file that has that key
             // at its top level. The result is still valid JSON, so the fault lies in the content
             // and not in the syntax.
             engine::JsonValue json = engine::ParseJson(text);
             if (json.contains("entries")) json["entries"]["PopupCanvas"] = {{"kind", "nonsense"}};
             if (json.contains("AudioTypeData")) json["AudioTypeData"][0]["AudioSource"] = "BGM";
             if (json.contains("dataArray")) json["dataArray"][0]["itemtype"] = "Ball";
             if (json.contains("Data")) json["Data"] = 12;
             return json.dump();
         }},
        {"missing", nullptr},
    };
    static std::vector<std::string> damageNames;
    // The vector is static, so a repeated run of the test in the same process would otherwise add
    // to the names of the last one.
    damageNames.clear();
    // Four files with five kinds of damage make 20 names, which fit in 32. If the vector had to
    // grow, its strings would move and the pointers already in the cases could dangle; raise this
    // number along with the lists.
    damageNames.reserve(32);  // the cases keep pointers into these
    for (const char* file : {"catalogue.json", "data/GameInitData.json", "data/ItemShopData.json", "data/SceneData.json"}) {
        for (const Damage& d : damages) {
            const bool catalogue = std::string(file) == "catalogue.json";
            damageNames.push_back(std::string(file) + " " + d.name);
            auto damage = d.damage;
            std::string target = file;
            // Captures copies, because it is called long after this loop has ended and its
            // variables are gone.
            auto prepare = [damage, target](BadInputTest& t) {
                const fs::path assets = t.root / "assets";
                // Starts from an empty folder each time, so the damage of one case does not carry
                // over into the next.
                fs::remove_all(assets);
                fs::create_directories(assets / "data");
                // Linked because they are only read. The catalogue and the tables are copied
                // instead: writing damage through a link would change the game's own files.
                for (const char* kept : {"pictures", "sounds", "fonts", "text"})
                    fs::create_directory_symlink(fs::path(KV_ASSET_DIR) / kept, assets / kept);
                fs::copy_file(fs::path(KV_ASSET_DIR) / "catalogue.json", assets / "catalogue.json");
                for (const auto& table : fs::directory_iterator(fs::path(KV_ASSET_DIR) / "data"))
                    fs::copy_file(table.path(), assets / "data" / table.path().filename());
                if (damage) {
                    Write(assets / target, damage(child::ReadAll(assets / target)));
                } else {
                    fs::remove(assets / target);
                }
            };
            // Only a missing catalogue has a message of its own. One that is there but damaged,
            // and any bad or missing table, ends with the general one.
            cases.push_back({damageNames.back().c_str(), prepare, game,
                             {"--headless", "--seconds", "20", "--data-dir", "@/data", "--settings", "@/good.json",
                              "--assets", "@/assets"},
                             1, catalogue && !damage ? "holds no catalogue.json" : "the game could not start"});
        }
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two copies of the save are kept: this one, from before the case touches it, is what gets
        // restored, and the one taken after prepare is what the program must leave unchanged.
        const std::string before = child::ReadAll(store);
        const bool wasDirectory = fs::is_directory(store);
        c.prepare(*this);
        // Both calls follow links, so for a linked save these are the bytes of the file it points
        // to. A directory gives an empty text, and the comparison below is then skipped.
        const std::string prepared = fs::is_regular_file(store) ? child::ReadAll(store) : "";

        child::Options options;
        // A variable with no value stays that way, which makes the child remove it, as the display
        // variables need. Others get their "@" replaced: "@/config" becomes the config folder of
        // this test.
        for (const auto& [name, value] : c.env) options.env[name] = value ? std::optional(Args({*value})[0]) : value;
        options.stdinFile = Args({c.stdinFile})[0];
        options.fileSizeLimit = c.fileSizeLimit;
        const std::string& program = c.program;
        // Returns only when the program has ended, so the files checked below are no longer being
        // written.
        child::Result result = child::Run(program, Args(c.args), options);
        releaseLock();

        EXPECT_EQ(result.exit, c.exit) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        // The C++ runtime prints this for an exception nobody caught. A program that gives the
        // right message and then dies that way must not pass.
        EXPECT_EQ(result.output.find("terminate called"), std::string::npos) << result.output;
        if (c.inLogFile) {
            EXPECT_NE(child::ReadAll((root / "run.log").string()).find(c.message), std::string::npos);
        }
        // The save, damaged or not, is exactly as the case laid it out.
        EXPECT_EQ(fs::is_directory(store), wasDirectory);
        if (fs::is_regular_file(store)) {
            // Not EXPECT_EQ: a save may be megabytes long.
            EXPECT_TRUE(child::ReadAll(store) == prepared) << "the save was changed";
        }
        EXPECT_EQ(SetAsideFiles(), std::vector<std::string>{});

        // Back to the intact save for the next case.
        if (fs::is_symlink(store)) fs::remove(store);
        // Any link is gone by now, so this makes a regular file again instead of writing to the
        // link's target.
        Write(store, before);
        // Without this, a later case that checks the log could find a message written by an
        // earlier run.
        fs::remove(root / "run.log");
    }
    // The exports to it, directly and through a link, must have written into the device and not
    // put a regular file in its place, which a run as root could do.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // Both exports through the pipe arrived whole.
    ::close(pipeEnds[1]);
    std::string piped;
    char buffer[4096];
    // read reports the end only once no write end is open. The children have ended and this
    // process closed its own end just above; otherwise the loop would wait for ever.
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) piped.append(buffer, size_t(got));
    ::close(pipeEnds[0]);
    // Each exported record holds one opening brace, and two cases export into the pipe, hence 2. A
    // lost or doubled export changes the count.
    EXPECT_EQ(std::count(piped.begin(), piped.end(), '{'), 2) << piped;
    EXPECT_NE(piped.find("\"TotalDollar\": 1234"), std::string::npos) << piped;
}

// A save that is there but cannot be read is the player's save all the same: the start stops and
// nothing is moved or written over it.
TEST_F(BadInputTest, AnUnreadableSaveStopsTheStartAndIsNeverSetAside) {
    const std::string intact = child::ReadAll(store);
    if (::geteuid() == 0) {
        // Permissions do not stop root; a save that is not a regular file cannot be read either.
        fs::remove(store);
        // A directory at the save's path cannot be read as a file, even by root.
        fs::create_directories(store);
    } else {
        ::chmod(store.c_str(), 0);
    }
    child::Result result = child::Run(child::kGame,
                                      Args({"--headless", "--frames", "2", "--data-dir", "@/data", "--settings",
                                            "@/good.json"}),
                                      {});
    EXPECT_EQ(result.exit, 1) << result.output;
    EXPECT_NE(result.output.find("cannot be read"), std::string::npos) << result.output;
    // Holds for both set-ups: the file without permissions, or the directory standing in for it,
    // must still be at its place.
    EXPECT_TRUE(fs::exists(store));
    EXPECT_EQ(SetAsideFiles(), std::vector<std::string>{});
    if (::geteuid() != 0) {
        ::chmod(store.c_str(), 0600);
        // Possible only after the mode is given back. As root there is nothing to compare, since
        // the file was replaced by a directory.
        EXPECT_EQ(child::ReadAll(store), intact);
    }
}

}  // namespace
