// Damaged "bindings" records: every entry that decodes is registered, the others are skipped, and
// starting never rewrites what is stored.

#include "app/Pref.h"
#include "input/BindingCenter.h"
#include "input/StoredBindings.h"
#include "platform/Sim.h"

#include "support/Mutator.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Depth 2 around 1 gives {"a":{"a":1}}. The mutator uses it to wrap input in many levels of
// objects.
QByteArray nestJson(const QByteArray& inner, int depth)
{
    return QByteArray("{\"a\":").repeated(depth) + inner + QByteArray("}").repeated(depth);
}

TEST(BindingsFuzz, StartingReadsWhatDecodesAndStoresNothing)
{
    const QByteArray seed =
        R"({"window.fill":{"key":3,"modifiers":2304},"tools.awake":{"key":96,"modifiers":0},)"
        R"("capture.text":{"key":17,"modifiers":4608},"custom.X":{"key":4294967295,"modifiers":256}})";
    testsupport::Mutator mutator({seed, QByteArray("{}")}, 13);
    mutator.nest = nestJson;
    // Count the inputs that restored at least one binding and those the quick reader answered, so
    // that the test cannot pass on rejected input alone.
    int restored = 0, quick = 0;
    testsupport::fuzz(mutator, 4000, [&](const QByteArray& input) {
        // The quick reader of the written form agrees with the general one wherever it answers.
        if (const auto written = StoredBindings::decodeWritten(input)) {
            ++quick;
            if (*written != StoredBindings::decodeAny(input))
                return false;
        }
        // The simulated hot keys are shared between inputs; without the reset, leftovers of one
        // input would count in the next.
        plat::Sim::instance().hotKeys().reset();
        Pref::defaults().set(QStringLiteral("bindings"), input);
        BindingCenter bindings;
        bindings.start();
        // Parses the raw input a second time, apart from the center, so each saved chord is
        // checked against the entry with the same id. Input that is no JSON gives an empty object
        // here.
        const QJsonObject stored = QJsonDocument::fromJson(input).object();
        for (auto it = bindings.saved().begin(); it != bindings.saved().end(); ++it)
            if (Chord::fromJson(stored.value(it.key())) != it.value())
                return false;
        // Has to be read before stop(), which releases every registration.
        const auto live = plat::Sim::instance().hotKeys().live().size();
        restored += bindings.saved().isEmpty() ? 0 : 1;
        bindings.stop();
        // Each saved binding is either registered or a conflict, for instance when two ids share a
        // chord, so the two counts add up to the saved ones. The bytes are compared after stop(),
        // so neither starting nor stopping may rewrite damaged input.
        return live + size_t(bindings.conflicts().size()) == size_t(bindings.saved().size()) &&
               Pref::defaults().data(QStringLiteral("bindings")) == input;
    });
    EXPECT_GT(restored, 100);
    EXPECT_GT(quick, 100);
}

struct Form {
    const char* name;
    QByteArray json;
};

void PrintTo(const Form& c, std::ostream* os)
{
    *os << c.name;
}

// Runs one JSON text per case. The quick reader must decline it with no value rather than return a
// partial map, because decode() has to end up with the result of the general reader.
class StoredBindingsForm : public ::testing::TestWithParam<Form> {};

// Forms the quick reader leaves to the general one, which must still read them as JSON says.
TEST_P(StoredBindingsForm, IsReadAsAnyJsonReaderWould)
{
    const QByteArray json = GetParam().json;
    EXPECT_FALSE(StoredBindings::decodeWritten(json).has_value());
    EXPECT_EQ(StoredBindings::decode(json), StoredBindings::decodeAny(json));
}

// Some of these are valid JSON that merely differs from the written form, such as ids out of order
// or 3.0 for 3; others, such as 03 or trailing text, are not JSON at all. 4294967296 is one more
// than 32 bits can hold.
INSTANTIATE_TEST_SUITE_P(
    LeftToTheGeneralReader, StoredBindingsForm,
    ::testing::Values(Form{"escaped_id", "{\"a\\u0062\":{\"key\":3,\"modifiers\":256}}"},
                      Form{"non_ascii_id", R"({"é":{"key":3,"modifiers":256}})"},
                      Form{"real_number", R"({"a":{"key":3.0,"modifiers":256}})"},
                      Form{"leading_zero", R"({"a":{"key":03,"modifiers":256}})"},
                      Form{"too_large", R"({"a":{"key":4294967296,"modifiers":256},"b":{"key":1,"modifiers":256}})"},
                      Form{"repeated_id", R"({"a":{"key":3,"modifiers":256},"a":{"key":4,"modifiers":256}})"},
                      Form{"out_of_order", R"({"b":{"key":3,"modifiers":256},"a":{"key":4,"modifiers":256}})"},
                      Form{"extra_field", R"({"a":{"key":3,"modifiers":256,"x":1}})"},
                      Form{"trailing_text", R"({"a":{"key":3,"modifiers":256}} x)"},
                      Form{"array", R"([{"key":3,"modifiers":256}])"}),
    [](const auto& info) { return std::string(info.param.name); });

// Spaces and the order of the two fields do not matter to the quick reader, and 4294967295, the
// largest 32-bit value, is still accepted.
TEST(StoredBindings, TheWrittenFormIsReadQuickly)
{
    const QByteArray json = R"( {"a":{"key":3,"modifiers":256}, "b" : { "modifiers" : 0 , "key" : 4294967295 } } )";
    const auto written = StoredBindings::decodeWritten(json);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, StoredBindings::decodeAny(json));
    EXPECT_EQ(written->value("b"), (Chord{4294967295u, 0}));
    // An empty object is an answer, an empty map, and must not be confused with the missing value
    // that means the reader declined.
    EXPECT_EQ(StoredBindings::decodeWritten("{}"), (QMap<QString, Chord>()));
}

} // namespace
