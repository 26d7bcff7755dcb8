#pragma once

namespace Tromlet {

// The server's error codes, the scope of each, and the rule from code to scope. The request client
// delivers Success and Expected answers to the caller and shows its own message for the rest.
class Error {
public:
    enum class Scope : int { Success = 0, Expected = 1, Connection = 2, AuthServer = 3, Unexpected = 9 };

    enum class Type : int {
        NoError = 0,
        Undefined = 1001,
        WrongBodyData = 1002,
        RequestTypeNotFound = 1003,
        DatabaseError = 1004,
        WrongHeaderData = 1005,
        JSON = 1901,
        UserNotExist = 2001,
        UserAlreadyExist = 2002,
        TransactionIdNotValid = 2501,
        InsufficientCoin = 2502,
        AchievementAlreadyRedeem = 2503,
        AchievementUnfinish = 2504,
        CheatDetected = 2505,
        ItemAlreadyPurchased = 2506,
        AuthError = 3001,
        TokenExpired = 3002,
        NoConnection = 9001,
        RequestNotValid = 9002,
        Unexpected = 9999,
    };

    static Scope GetScope(Type type);
    // Any integer, listed or not; a code without a rule of its own is Unexpected.
    static Scope GetScope(int type);
};

}  // namespace Tromlet
