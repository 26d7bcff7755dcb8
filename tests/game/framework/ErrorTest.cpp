/*
 * Checks how error codes are sorted into scopes, for integers as well as for the values of the
 * Type enum. A table of code and scope pairs drives the integer form of GetScope, and a second
 * test compares the typed form with it, so the table's results carry over to the enum. Codes that
 * match no other scope, negative ones included, are expected to give Unexpected.
 */
#include <gtest/gtest.h>

#include "game/framework/Error.h"

namespace {

using Tromlet::Error;
using Scope = Error::Scope;
using Type = Error::Type;

// The code is a plain int so that a row can hold a number that no Type value names.
struct ScopeCase {
    int code;
    Scope scope;
};

// Every listed code, plus the unlisted neighbours where the rule's ranges begin and end.
const ScopeCase kScopes[] = {
    {0, Scope::Success},       {1, Scope::Unexpected},    {-1, Scope::Unexpected},   {-9001, Scope::Unexpected},
    {1001, Scope::Unexpected}, {1002, Scope::Unexpected}, {1003, Scope::Unexpected}, {1004, Scope::Unexpected},
    {1005, Scope::Unexpected}, {1901, Scope::Unexpected}, {2000, Scope::Unexpected}, {2001, Scope::Expected},
    {2002, Scope::Expected},   {2003, Scope::Unexpected}, {2501, Scope::Unexpected}, {2502, Scope::Expected},
    {2503, Scope::Expected},   {2504, Scope::Expected},   {2505, Scope::Expected},   {2506, Scope::Expected},
    {2507, Scope::Unexpected}, {3000, Scope::Unexpected}, {3001, Scope::AuthServer}, {3002, Scope::Expected},
    {3003, Scope::Unexpected}, {4242, Scope::Unexpected}, {9000, Scope::Unexpected}, {9001, Scope::Connection},
    {9002, Scope::Connection}, {9003, Scope::Unexpected}, {9999, Scope::Unexpected},
};

TEST(ErrorTest, GetScopeFollowsTheRuleForListedAndUnlistedCodes) {
    for (const ScopeCase& c : kScopes) {
        // The rows share this one check, so the code is printed to tell which of them failed.
        EXPECT_EQ(Error::GetScope(c.code), c.scope) << "code " << c.code;
    }
}

TEST(ErrorTest, TypedAndIntegerFormsAgreeOnEveryType) {
    // Written out by hand: a value added to Type is not compared until it is listed here.
    const Type types[] = {Type::NoError,         Type::Undefined,           Type::WrongBodyData,
                          Type::RequestTypeNotFound, Type::DatabaseError,   Type::WrongHeaderData,
                          Type::JSON,            Type::UserNotExist,        Type::UserAlreadyExist,
                          Type::TransactionIdNotValid, Type::InsufficientCoin, Type::AchievementAlreadyRedeem,
                          Type::AchievementUnfinish, Type::CheatDetected,   Type::ItemAlreadyPurchased,
                          Type::AuthError,       Type::TokenExpired,        Type::NoConnection,
                          Type::RequestNotValid, Type::Unexpected};
    for (Type type : types) {
        EXPECT_EQ(Error::GetScope(type), Error::GetScope(static_cast<int>(type))) << static_cast<int>(type);
    }
    EXPECT_EQ(Error::GetScope(Type::TokenExpired), Scope::Expected);
    EXPECT_EQ(Error::GetScope(Type::AuthError), Scope::AuthServer);
    // Pins the number itself, so renumbering the Scope enum fails here.
    EXPECT_EQ(static_cast<int>(Scope::Unexpected), 9);
}

}  // namespace
