/*
 * Runs AssetLoader on files in a temporary root and follows each load to its end: LoadAsync looks
 * up the entry, a worker decodes the bytes, and the awaiting code resumes on the main thread in a
 * later frame. The tests therefore pump frames with RunUntilDone. An unknown address gives null
 * silently, a broken file gives null and one logged error, and a missing decoder or a wrong type
 * makes Result throw. Successful loads add holds to an address, and Release takes them away one by
 * one.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "AssetTestDir.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

using engine::Asset;
using engine::AssetError;
using engine::AssetLoader;
using engine::DataAsset;
using engine::LogCapture;
using engine::LogLevel;
using engine::Task;
using engine::TemplateAsset;
using engine::TextAsset;

namespace {

// Records where and with what the decoder ran.
struct ProbeAsset : Asset {
    ProbeAsset() : Asset("probe") {}
};
// Overlapping loads decode on two workers at once, hence the lock.
struct ProbeLog {
    std::mutex mutex;
    // Counts the decoder runs; the other fields are overwritten by each run and describe the
    // latest one.
    int calls = 0;
    std::thread::id thread;
    std::string path;
    std::vector<uint8_t> bytes;
};

// Awaits the load and notes the thread on which it resumed. The task comes by reference and the
// results leave through pointers, so the caller's variables have to live until this coroutine is
// done.
Task<void> AwaitAndNoteThread(Task<std::shared_ptr<Asset>>& load, std::shared_ptr<Asset>* asset,
                              std::thread::id* thread) {
    *asset = co_await load;
    *thread = std::this_thread::get_id();
}

class AssetLoaderTest : public AssetTestDir {
protected:
    void SetUp() override {
        // Must come first: it creates the directory that the loader is given as its root.
        AssetTestDir::SetUp();
        loader = &world.AddSystem<AssetLoader>(world, root.string());
    }
    void RegisterProbe() {
        // The log is captured as a shared_ptr copy because the fixture's own probe member is
        // destroyed before the world in the base class. A decoder held by the loader thus still
        // has a log to write to.
        loader->RegisterDecoder("probe", [log = probe](const std::string& path, std::vector<uint8_t> bytes) {
            std::lock_guard<std::mutex> lock(log->mutex);
            log->thread = std::this_thread::get_id();
            log->path = path;
            log->bytes = std::move(bytes);
            ++log->calls;
            return std::make_shared<ProbeAsset>();
        });
    }
    // Loads one address to its end, giving null for a load that failed. A success leaves a hold on
    // the address after the returned pointer is gone, which the release test builds on.
    std::shared_ptr<Asset> Load(const std::string& address) {
        Task<std::shared_ptr<Asset>> load = loader->LoadAsync(address);
        RunUntilDone(load);
        return load.Result();
    }

    AssetLoader* loader = nullptr;  // owned by the world, as in the game
    std::shared_ptr<ProbeLog> probe = std::make_shared<ProbeLog>();
};

TEST_F(AssetLoaderTest, DataTableArrivesOnTheMainThreadOnlyAfterAFrame) {
    const std::string text = R"({"Rows": [{"Id": 1, "Name": "Ball"}]})";
    Write("data/ItemShopData.json", text);
    loader->AddEntry("ItemShopData", "data", "data/ItemShopData.json");

    Task<std::shared_ptr<Asset>> load = loader->LoadAsync("ItemShopData");
    std::shared_ptr<Asset> asset;
    std::thread::id completedOn;
    Task<void> check = AwaitAndNoteThread(load, &asset, &completedOn);
    // Decoding is over after this, but no frame has run. The task must still be open, since a
    // worker may not resume the awaiting code itself.
    world.Workers().WaitIdle();
    EXPECT_FALSE(check.IsDone()) << "the result must wait for the frame loop";
    RunUntilDone(check);

    EXPECT_EQ(completedOn, std::this_thread::get_id());
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->Kind(), "data");
    const DataAsset* data = asset->As<DataAsset>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Tree()["Rows"][0]["Name"], "Ball");
    // The asset keeps the file's text unchanged beside the parsed tree.
    EXPECT_EQ(data->Text(), text);
    // As answers null for another asset type and does not throw.
    EXPECT_EQ(asset->As<TextAsset>(), nullptr);
    EXPECT_EQ(loader->HoldCount("ItemShopData"), 1);
}

TEST_F(AssetLoaderTest, DecoderRunsOnAWorkerWithTheFileBytes) {
    RegisterProbe();
    // The length is given because of the zero byte: taken as a plain C string, the data would end
    // after two bytes instead of four.
    Write("misc/blob.bin", std::string("\x01\x02\x00\xff", 4));
    loader->AddEntry("Blob", "probe", "misc/blob.bin");

    std::shared_ptr<Asset> asset = Load("Blob");

    ASSERT_NE(asset, nullptr);
    EXPECT_TRUE(asset->Is<ProbeAsset>());
    // The probe is read without its lock because the one load that writes to it has finished.
    EXPECT_NE(probe->thread, std::this_thread::get_id());
    // The decoder receives the path joined to the root, not the relative one from the entry.
    EXPECT_EQ(probe->path, (root / "misc/blob.bin").string());
    EXPECT_EQ(probe->bytes, (std::vector<uint8_t>{0x01, 0x02, 0x00, 0xff}));
}

TEST_F(AssetLoaderTest, PhraseTableDecodesAsText) {
    // The file starts with the UTF-8 byte order mark, EF BB BF. It is not part of the JSON and has
    // to be skipped before parsing.
    Write("text/English.json", "\xEF\xBB\xBF{\"Popup/Ok\": \"OK\"}");
    loader->AddEntry("Phrases", "text", "text/English.json");

    std::shared_ptr<Asset> asset = Load("Phrases");

    ASSERT_NE(asset, nullptr);
    ASSERT_TRUE(asset->Is<TextAsset>());
    // The slash belongs to one flat key and does not lead into a nested object.
    EXPECT_EQ(asset->As<TextAsset>()->Phrases().at("Popup/Ok"), "OK");
}

TEST_F(AssetLoaderTest, UnknownAddressAnswersNothingAtOnceWithoutAnError) {
    LogCapture log;
    Task<std::shared_ptr<Asset>> load = loader->LoadAsync("NoSuchAsset");
    // No frame has run: without an entry there is nothing to read, so the task is complete as soon
    // as it is returned.
    ASSERT_TRUE(load.IsDone());
    EXPECT_EQ(load.Result(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// One load that must end in null. The kind selects the decoder, and reason must occur in the
// logged line.
struct FailureCase {
    const char* name;
    const char* kind;
    const char* file;  // nullptr: no file is written
    const char* reason;
};

// The parameter comes in through WithParamInterface because the fixture already derives from Test;
// TestWithParam would add a second Test base.
class AssetLoadFailure : public AssetLoaderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AssetLoadFailure, AnswersNothingAndLogsTheAddressAndTheReason) {
    const FailureCase& c = GetParam();
    // The return type is spelled out because a lambda that only throws would be deduced to return
    // void.
    loader->RegisterDecoder("throwing", [](const std::string&, std::vector<uint8_t>) -> std::shared_ptr<Asset> {
        throw std::runtime_error("bad header");
    });
    loader->RegisterDecoder("empty", [](const std::string&, std::vector<uint8_t>) { return nullptr; });
    // A null file leaves the entry pointing at nothing, while an empty string still writes a file
    // of zero bytes. MissingFile and EmptyDataFile differ in just this.
    if (c.file) Write("assets/thing", c.file);
    loader->AddEntry("Thing", c.kind, "assets/thing");

    LogCapture log;
    EXPECT_EQ(Load("Thing"), nullptr);

    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    std::string line = log.Lines().back().text;
    EXPECT_NE(line.find("'Thing'"), std::string::npos) << line;
    EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    // A failed load may not leave a hold, or callers would have to release an asset they never
    // received.
    EXPECT_EQ(loader->HoldCount("Thing"), 0);
}

// The cases fail at different stages: before decoding, inside the data and text decoders, and in
// the two decoders registered by the test. All must look the same to the caller, a null result
// with one error line.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetLoadFailure,
    ::testing::Values(FailureCase{"MissingFile", "data", nullptr, "no such file"},
                      FailureCase{"BadJson", "data", "{\"Rows\": [1, 2", "invalid JSON"},
                      FailureCase{"EmptyDataFile", "data", "", "invalid JSON"},
                      FailureCase{"NestedPhrase", "text", "{\"Popup\": {\"Ok\": \"OK\"}}", "'Popup'"},
                      FailureCase{"DecoderThrows", "throwing", "x", "bad header"},
                      FailureCase{"DecoderAnswersNothing", "empty", "x", "answered nothing"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssetLoaderTest, DirectoryInPlaceOfTheFileIsAFailedLoad) {
    // Something does exist at this path, so a check for mere existence would not catch it.
    std::filesystem::create_directories(root / "data/Folder.json");
    loader->AddEntry("Folder", "data", "data/Folder.json");
    LogCapture log;
    EXPECT_EQ(Load("Folder"), nullptr);
    EXPECT_TRUE(log.Contains("not a regular file"));
}

TEST_F(AssetLoaderTest, KindWithoutDecoderFailsTheTask) {
    Write("sounds/Goal.ogg", "OggS");
    loader->AddEntry("Goal", "sound", "sounds/Goal.ogg");

    // The call itself returns normally; the error is kept in the task and thrown by Result.
    Task<std::shared_ptr<Asset>> load = loader->LoadAsync("Goal");

    ASSERT_TRUE(load.IsDone());
    try {
        load.Result();
        FAIL() << "expected an AssetError";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("'sound'"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("'Goal'"), std::string::npos) << e.what();
    }
}

TEST_F(AssetLoaderTest, TypedLoadChecksTheType) {
    Write("data/GameInitData.json", "{}");
    loader->AddEntry("GameInitData", "data", "data/GameInitData.json");

    Task<std::shared_ptr<DataAsset>> right = loader->LoadAsync<DataAsset>("GameInitData");
    RunUntilDone(right);
    EXPECT_NE(right.Result(), nullptr);

    // The file loads well, but its asset is a DataAsset, so the typed task fails where an untyped
    // one would succeed.
    Task<std::shared_ptr<TextAsset>> wrong = loader->LoadAsync<TextAsset>("GameInitData");
    RunUntilDone(wrong);
    EXPECT_THROW(wrong.Result(), AssetError);

    Task<std::shared_ptr<TextAsset>> unknown = loader->LoadAsync<TextAsset>("Nothing");
    RunUntilDone(unknown);
    // There is no asset whose type could be wrong, so an unknown address stays a plain null here
    // too.
    EXPECT_EQ(unknown.Result(), nullptr);
}

TEST_F(AssetLoaderTest, TemplateEntryAnswersItsAddressForInstantiation) {
    // The builder hangs a child under the new object, so finding Title later shows that it ran.
    world.RegisterTemplate("PopupInfo", [](engine::SceneObject& root) { root.GetScene().Create("Title", &root); });
    loader->AddEntry("PopupInfo", "template");
    engine::SceneObject& canvas = world.CreateObject("PopupCanvas");

    std::shared_ptr<Asset> asset = Load("PopupInfo");

    ASSERT_NE(asset, nullptr);
    const TemplateAsset* popup = asset->As<TemplateAsset>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Address(), "PopupInfo");
    engine::SceneObject& made = popup->Instantiate(world, &canvas);
    // The new object is named after the address, and its parent is the second argument of
    // Instantiate.
    EXPECT_EQ(made.Name(), "PopupInfo");
    EXPECT_EQ(made.Parent(), &canvas);
    EXPECT_NE(made.Find("Title"), nullptr);
}

TEST_F(AssetLoaderTest, TemplateWithoutABuilderAnswersNothingWithAnError) {
    // The catalogue knows the address, but no builder is registered for it in the world, so there
    // is nothing to instantiate.
    loader->AddEntry("TutorialBox", "template");
    LogCapture log;
    EXPECT_EQ(Load("TutorialBox"), nullptr);
    EXPECT_EQ(log.CountContaining("'TutorialBox'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(AssetLoaderTest, ReleaseDropsOneHoldAtATimeAndIsCounted) {
    Write("data/SceneData.json", "[1, 2, 3]");
    loader->AddEntry("SceneData", "data", "data/SceneData.json");
    // Weak pointers show when the loader lets go without keeping the asset alive. The shared
    // pointer that Load returns dies at the end of the statement.
    std::weak_ptr<Asset> first = Load("SceneData");
    std::weak_ptr<Asset> second = Load("SceneData");
    ASSERT_EQ(loader->HoldCount("SceneData"), 2);
    EXPECT_TRUE(first.expired()) << "the later load replaces the held asset";

    EXPECT_TRUE(loader->Release("SceneData"));
    EXPECT_EQ(loader->HoldCount("SceneData"), 1);
    // Two loads gave a count of 2 but one held asset, the later one. Going from 2 to 1 must keep
    // it, and going from 1 to 0 drops it.
    EXPECT_FALSE(second.expired());
    EXPECT_TRUE(loader->Release("SceneData"));
    EXPECT_TRUE(second.expired()) << "the last release lets the asset go";

    LogCapture log;
    EXPECT_FALSE(loader->Release("SceneData"));
    EXPECT_FALSE(loader->Release("NeverLoaded"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    // Refused releases are not counted: of the four calls two succeeded, both for SceneData, so
    // its own count and the total agree.
    EXPECT_EQ(loader->ReleaseCount("SceneData"), 2);
    EXPECT_EQ(loader->ReleaseCount(), 2);
}

TEST_F(AssetLoaderTest, OverlappingLoadsEachReadTheFile) {
    RegisterProbe();
    Write("misc/p.bin", "p");
    loader->AddEntry("P", "probe", "misc/p.bin");

    Task<std::shared_ptr<Asset>> a = loader->LoadAsync("P");
    // Started while the first load is still open, so a loader that shared running loads would
    // decode once and hand out the same object twice.
    Task<std::shared_ptr<Asset>> b = loader->LoadAsync("P");
    RunUntilDone(a);
    RunUntilDone(b);

    EXPECT_EQ(probe->calls, 2);
    EXPECT_NE(a.Result(), b.Result());
    EXPECT_EQ(loader->HoldCount("P"), 2);
}

TEST_F(AssetLoaderTest, WhenAllGathersLoadsInTheOrderStarted) {
    const char* names[] = {"Font_Calibri", "Font_Arial", "Font_SuperMario256"};
    for (const char* name : names) {
        Write(std::string("data/") + name + ".json", std::string("{\"Name\": \"") + name + "\"}");
        loader->AddEntry(name, "data", std::string("data/") + name + ".json");
    }
    // No file is written for this one, which puts a failing load into the group.
    loader->AddEntry("Font_Missing", "data", "data/Font_Missing.json");

    std::vector<Task<std::shared_ptr<Asset>>> loads;
    for (const char* name : names) loads.push_back(loader->LoadAsync(name));
    loads.push_back(loader->LoadAsync("Font_Missing"));
    Task<std::vector<std::shared_ptr<Asset>>> all = engine::WhenAll(std::move(loads));
    RunUntilDone(all);

    std::vector<std::shared_ptr<Asset>> assets = all.Result();
    ASSERT_EQ(assets.size(), 4u);
    // Results are matched by position, not by which worker finished first: assets[i] belongs to
    // names[i].
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_NE(assets[i], nullptr);
        EXPECT_EQ(assets[i]->As<DataAsset>()->Tree()["Name"], names[i]);
    }
    // The failed load keeps its place as a null and does not fail the group.
    EXPECT_EQ(assets[3], nullptr);
}

}  // namespace
