/*
 * Supplies the privacy policy text from one of two sources. Fetch posts a request when a content
 * address, the hub and its request manager are all present, and otherwise answers from the shipped
 * copy. The reply handler passes on the served text or falls back to Shipped, so an error reply
 * and an empty one end alike. Shipped reads the file afresh on each call.
 */
#include "game/popups/PolicySource.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/AssetRoot.h"
#include "engine/core/Log.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/World.h"
#include "game/framework/Const.h"
#include "game/framework/Manager.h"
#include "game/net/RequestData.h"
#include "game/net/RequestManager.h"
#include "game/popups/Translate.h"

namespace Tromlet {

namespace {

// The folder the world's asset loader reads, which a run may point elsewhere (--assets).
std::filesystem::path AssetFolder() {
    if (Manager* hub = Manager::GetInstance())
        if (auto* loader = hub->GetWorld().GetSystem<engine::AssetLoader>()) return loader->Root();
    return engine::AssetRoot::Get();
}

}  // namespace

std::string PolicySource::Shipped() {
    std::string heading = Translate("Policy/ShippedCopy");
    if (heading.empty()) heading = "This is the copy of the privacy policy shipped with this version of the game.";
    const std::filesystem::path file = AssetFolder() / ShippedFile;
    std::ifstream in(file, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    // A failed open leaves the stream failed and the text empty, so it takes the same branch below
    // as an empty file.
    if (!in.good() && !in.eof()) text.clear();
    if (text.empty()) {
        engine::Log::Error("The shipped privacy policy could not be read from " + file.string());
        return heading;
    }
    return heading + "\n\n" + text;
}

void PolicySource::Fetch(std::function<void(const std::string& text, bool served)> answer) {
    Manager* hub = Manager::GetInstance();
    // No content server to ask: the shipped copy at once, with no request that could only fail.
    if (Const::URL_GET_CONTENT.empty() || !hub || !hub->Request) {
        // Here answer runs before Fetch returns, so a caller must have its own state ready before
        // calling.
        answer(Shipped(), false);
        return;
    }
    // The callable may be needed after this call has returned; copies of the handler share it
    // through the pointer.
    auto deliver = std::make_shared<std::function<void(const std::string&, bool)>>(std::move(answer));
    hub->Request->PostQuietly<PolicyReturnData>(Const::TROMLET_POLICY, [deliver](const PolicyReturnData& reply) {
        if (reply.Error == 0 && !reply.content.empty()) {
            (*deliver)(reply.content, true);
        } else {
            engine::Log::Info("The privacy policy was not served (error " + std::to_string(reply.Error) +
                              "); the shipped copy is shown");
            (*deliver)(Shipped(), false);
        }
    });
}

}  // namespace Tromlet
