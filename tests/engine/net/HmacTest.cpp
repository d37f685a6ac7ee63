/*
 * Checks HMAC-SHA256 signing, both by the free function and through Secret, against published
 * vectors. It also checks that a changed key or body changes the signature and that an unset
 * secret gives none.
 */
#include "engine/net/Hmac.h"
#include "engine/net/Secret.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
struct Vector {
    std::string key;
    std::string message;
    std::string hex;
};
} // namespace

TEST(Hmac, MatchesPublishedSha256Vectors) {
    // RFC 4231 test cases 1, 2 and 6 (key longer than the block size).
    const Vector vectors[] = {
        {std::string(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const Vector& v : vectors) {
        EXPECT_EQ(HmacSha256Hex(v.key, v.message), v.hex);
        // Both routes must agree, or a signature made through Secret would not match one computed
        // directly.
        EXPECT_EQ(Secret(v.key).Sign(v.message), v.hex);
    }
}

TEST(Hmac, SignatureFollowsEveryByteOfBodyAndKey) {
    Secret secret("game-secret");
    std::string body = R"({"leaderboard_id":"tressvale-leaderboard","user_id":"u","score":3})";
    std::string sig = secret.Sign(body);
    EXPECT_EQ(sig, secret.Sign(body));
    EXPECT_EQ(sig.size(), 64u);
    // The 32 byte digest is written as 64 lowercase hex digits. Signatures are compared as text,
    // so the letter case matters.
    EXPECT_EQ(sig.find_first_not_of("0123456789abcdef"), std::string::npos);
    std::string changed = body;
    // The body ends in 3}, so the second last character is the score digit and exactly one byte
    // changes.
    changed[changed.size() - 2] = '4';
    EXPECT_NE(secret.Sign(changed), sig);
    EXPECT_NE(Secret("game-secreT").Sign(body), sig);
    // UTF-8 text signs as its bytes.
    EXPECT_EQ(Secret("k").Sign("n\xc3\xa4me"), HmacSha256Hex("k", "n\xc3\xa4me"));
}

TEST(Hmac, EmptySecretSignsNothing) {
    Secret none;
    EXPECT_FALSE(none.IsSet());
    EXPECT_EQ(none.Sign("body"), "");
    Secret moved("abc");
    // The key travels with the move. The moved-from secret is not read again.
    Secret target = std::move(moved);
    EXPECT_TRUE(target.Equals("abc"));
    EXPECT_FALSE(target.Equals("abd"));
}
