#pragma once
#include <functional>
#include <string>

namespace Tromlet {

// Where the privacy policy the player reads comes from: the content server's text when it is
// configured and answers, otherwise the copy shipped with this version of the game.
class PolicySource {
public:
    // The shipped copy, under the asset folder.
    static constexpr const char* ShippedFile = "text/PrivacyPolicy.txt";

    // Asks for the policy; answer runs once with the text and whether the server served it. The
    // shipped copy comes headed by a line that says it is the copy shipped with this version. A
    // failed request shows no error popup: the shipped copy stands in for the served text.
    static void Fetch(std::function<void(const std::string& text, bool served)> answer);

    // The shipped copy with its heading line; the heading alone (and an error line in the log)
    // when the file cannot be read.
    static std::string Shipped();
};

}  // namespace Tromlet
