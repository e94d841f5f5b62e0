/*
 * Checks the layout of a sealed box and the life of the key behind it. seal() returns an optional
 * box of nonce, ciphertext and tag, and open() gives back the plain bytes or nothing. Each test
 * builds its own Sealer, so no key passes from one test to the next. SealerProbe looks at the key
 * and its memory, which the other calls do not show.
 */
#include "platform/Sealer.h"
#include "support/SealerProbe.h"

#include <gtest/gtest.h>

namespace {

using plat::Sealer;
using plat::SealerProbe;

TEST(Sealer, ABoxIsNonceCiphertextAndTagAndOpensToTheSameBytes)
{
    Sealer sealer;
    for (const QByteArray plain : {QByteArray(), QByteArray("a"), QByteArray(32768, 'x')}) {
        const auto box = sealer.seal(plain);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->size(), Sealer::nonceSize + plain.size() + Sealer::tagSize);
        // A single byte turns up in random bytes by chance; a long run never does.
        if (plain.size() > 16)
            EXPECT_FALSE(box->contains(plain));
        EXPECT_EQ(sealer.open(*box), plain);
    }
}

TEST(Sealer, EverySealHasAFreshNonce)
{
    Sealer sealer;
    const auto first = sealer.seal("same words");
    const auto second = sealer.seal("same words");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->first(Sealer::nonceSize), second->first(Sealer::nonceSize));
    EXPECT_NE(*first, *second);
}

TEST(Sealer, ADamagedBoxOpensToNothing)
{
    Sealer sealer;
    const QByteArray box = *sealer.seal("the minutes of Tuesday");
    // One bit changed in the nonce, the ciphertext and the tag; a box cut short; too short to hold a tag.
    for (const qsizetype at : {qsizetype(0), Sealer::nonceSize + 3, box.size() - 1}) {
        // A fresh copy each round, so that exactly one bit differs from the good box.
        QByteArray damaged = box;
        damaged[at] = char(damaged[at] ^ 0x01);
        EXPECT_FALSE(sealer.open(damaged)) << "bit flipped at " << at;
    }
    EXPECT_FALSE(sealer.open(box.first(box.size() - 1)));
    // One byte shorter than the box of an empty plaintext, the smallest that seal() makes.
    EXPECT_FALSE(sealer.open(box.first(Sealer::nonceSize + Sealer::tagSize - 1)));
    EXPECT_FALSE(sealer.open(QByteArray()));
}

TEST(Sealer, RotationWipesTheKeyAndNothingSealedBeforeOpens)
{
    Sealer sealer;
    EXPECT_TRUE(SealerProbe::key(sealer).isEmpty()); // drawn on the first seal only
    const QByteArray box = *sealer.seal("kept for the session");
    const QByteArray oldKey = SealerProbe::key(sealer);
    ASSERT_EQ(oldKey.size(), Sealer::keySize);
    EXPECT_NE(oldKey, QByteArray(Sealer::keySize, '\0'));

    sealer.rotate();
    // Looked at before the next seal, which draws a new key.
    EXPECT_EQ(SealerProbe::memory(sealer), QByteArray(Sealer::keySize, '\0'));
    EXPECT_FALSE(sealer.open(box));

    const QByteArray newBox = *sealer.seal("the next import");
    EXPECT_NE(SealerProbe::key(sealer), oldKey);
    EXPECT_FALSE(sealer.open(box));
    EXPECT_EQ(sealer.open(newBox), QByteArray("the next import"));
}

TEST(Sealer, AnotherSealersBoxDoesNotOpen)
{
    Sealer one;
    Sealer other;
    const QByteArray box = *one.seal("mine");
    // The other Sealer seals first so that it has a key of its own, and the refusal below comes
    // from a different key rather than from having none.
    ASSERT_TRUE(other.seal("theirs"));
    EXPECT_FALSE(other.open(box));
}

} // namespace
