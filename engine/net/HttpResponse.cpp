/*
 * Gives the enumerator's name for a result, as a string literal the caller must not free.
 */
#include "engine/net/HttpResponse.h"

namespace engine {

const char* HttpResultName(HttpResult result) {
    switch (result) {
        case HttpResult::Success: return "Success";
        case HttpResult::NetworkError: return "NetworkError";
        case HttpResult::HttpError: return "HttpError";
        case HttpResult::Cancelled: return "Cancelled";
        case HttpResult::AnswerTooLarge: return "AnswerTooLarge";
    }
    // Reached only by a value that is none of the enumerators, such as one cast from a number.
    return "Unknown";
}

}  // namespace engine
