#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventFormat.h"
#include "StandInLines.h"
#include "kestrel/JavaBridge.h"
#include "kestrel/Log.h"
#include "kestrel/testing/HostStandIn.h"

using kestrel::HostCall;
using kestrel::HostStandIn;
using kestrel::JavaBridge;
using kestrel::JavaMethodInfo;

namespace {

const char* const kActivity = "com/quillmoss/velvetine/velvetine";
// A JNI signature lists the arguments in parentheses, then the return type; this one takes nothing
// and returns an object of the class in kActivity, written between L and a semicolon. If the class
// path changes, both constants must change together.
const char* const kActivitySignature = "()Lcom/quillmoss/velvetine/velvetine;";

// Without a VM every call reaches the in-process stand-in.
class JavaBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        JavaBridge::setJavaVM(nullptr);
        HostStandIn::instance().reset();
        kestrel::Log::setEchoToStderr(false);
    }
    // Runs even when an ASSERT has left the test body early. The listeners set below capture
    // locals of the test by reference, and those locals are gone by now, so a listener left in
    // place would write to dead objects on the next call.
    void TearDown() override {
        JavaBridge::setListener(nullptr);
        HostStandIn::instance().reset();
        kestrel::Log::setEchoToStderr(true);
    }
};

TEST_F(JavaBridgeTest, EveryCallFormIsRecordedWithItsArguments) {
    std::vector<std::string> heard;
    JavaBridge::setListener(
        [&](const HostCall& call) { heard.push_back(runner::EventFormat::hostCall(call)); });
    // Must be set before the call it answers. The value is tied to class and method, so
    // getDeviceName below, which has none, still gets an empty string.
    HostStandIn::instance().setReturnValue("org/kestrel/lib/KestrelHelper", "getCurrentLanguage",
                                           "de");
    {
        JavaMethodInfo info;
        ASSERT_TRUE(
            JavaBridge::getStaticMethodInfo(info, kActivity, "showMore", kActivitySignature));
        // The lookup succeeds although there is no JNI environment, so callers must judge by the
        // result or found(), not by env.
        EXPECT_EQ(info.env, nullptr);
        JavaBridge::callStaticObjectMethod(info);
    }
    {
        JavaMethodInfo info;
        ASSERT_TRUE(JavaBridge::getStaticMethodInfo(info, kActivity, "call_multilang",
                                                    "(Ljava/lang/String;)V"));
        JavaBridge::callStaticVoidMethod(info, "10");
    }
    {
        JavaMethodInfo info;
        ASSERT_TRUE(JavaBridge::getStaticMethodInfo(info, "org/kestrel/lib/KestrelActivity",
                                                    "showInterstitialAd", "()V"));
        JavaBridge::callStaticVoidMethod(info);
    }
    std::string language;
    // The starting text differs from the expected empty result, so the check below can tell an
    // empty answer from a variable that was never assigned.
    std::string unset = "not called";
    {
        JavaMethodInfo info;
        ASSERT_TRUE(JavaBridge::getStaticMethodInfo(info, "org/kestrel/lib/KestrelHelper",
                                                    "getCurrentLanguage", "()Ljava/lang/String;"));
        language = JavaBridge::callStaticStringMethod(info);
        // An info may be called more than once.
        JavaBridge::callStaticStringMethod(info);
    }
    {
        JavaMethodInfo info;
        ASSERT_TRUE(JavaBridge::getStaticMethodInfo(info, "org/kestrel/lib/KestrelHelper",
                                                    "getDeviceName", "()Ljava/lang/String;"));
        unset = JavaBridge::callStaticStringMethod(info);
    }
    EXPECT_EQ(language, "de");
    EXPECT_EQ(unset, "");

    // One line for each call, in the order made; getCurrentLanguage appears twice because its info
    // was used twice. The quotes around 10 come from the formatter, and the stored argument has
    // none.
    const std::vector<std::string> expected = {
        "host com/quillmoss/velvetine/velvetine.showMore()",
        "host com/quillmoss/velvetine/velvetine.call_multilang(\"10\")",
        "host org/kestrel/lib/KestrelActivity.showInterstitialAd()",
        "host org/kestrel/lib/KestrelHelper.getCurrentLanguage()",
        "host org/kestrel/lib/KestrelHelper.getCurrentLanguage()",
        "host org/kestrel/lib/KestrelHelper.getDeviceName()",
    };
    EXPECT_EQ(standInLines(), expected);
    EXPECT_EQ(heard, expected);

    // The text lines leave out the signature, so the recorded fields are checked directly. The
    // size is asserted first because the indexing below would otherwise run past the end.
    const std::vector<HostCall> calls = HostStandIn::instance().calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[1].classPath, kActivity);
    EXPECT_EQ(calls[1].method, "call_multilang");
    EXPECT_EQ(calls[1].signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(calls[1].arguments, std::vector<std::string>{"10"});
    EXPECT_EQ(calls[0].signature, kActivitySignature);
    EXPECT_TRUE(calls[0].arguments.empty());
}

TEST_F(JavaBridgeTest, AFailedLookupIsLoggedOnceAndTheCallSkipped) {
    std::vector<std::string> heard;
    JavaBridge::setListener(
        [&](const HostCall& call) { heard.push_back(runner::EventFormat::hostCall(call)); });
    // Failures have to be planned before the lookup they are to affect.
    HostStandIn::instance().failLookup(kActivity, "mainScreenTrue");
    HostStandIn::instance().failLookup("com/hollowmere/kestrel/jni/AndroidJNI", "");
    kestrel::LogCapture log;

    JavaMethodInfo info;
    EXPECT_FALSE(
        JavaBridge::getStaticMethodInfo(info, kActivity, "mainScreenTrue", kActivitySignature));
    EXPECT_FALSE(info.found());
    JavaBridge::callStaticObjectMethod(info);  // skipped, not a crash
    // One line covers both steps above: the failed lookup writes it, and the skipped call adds
    // nothing. It names class, method and signature, which is what is needed to find the mismatch
    // on the Java side.
    ASSERT_EQ(log.lines().size(), 1u);
    const std::string& line = log.lines()[0];
    EXPECT_NE(line.find(kActivity), std::string::npos) << line;
    EXPECT_NE(line.find("mainScreenTrue"), std::string::npos) << line;
    EXPECT_NE(line.find(kActivitySignature), std::string::npos) << line;

    // Only that method is missing; the whole bridge class is.
    EXPECT_TRUE(
        JavaBridge::getStaticMethodInfo(info, kActivity, "mainScreenFalse", kActivitySignature));
    EXPECT_FALSE(JavaBridge::getStaticMethodInfo(info, "com/hollowmere/kestrel/jni/AndroidJNI",
                                                 "SaveImageAndroidJNI", "(Ljava/lang/String;)V"));
    // The same info held a successful lookup just before the failed one. The call must still not
    // go through, so nothing may reach the record of calls.
    JavaBridge::callStaticVoidMethod(info, "Image_Save.png");

    // mainScreenFalse was found but not called, and it shows up nowhere below: a lookup leaves a
    // line only when it fails.
    EXPECT_TRUE(HostStandIn::instance().calls().empty());
    const std::vector<std::string> expected = {
        "host-missing com/quillmoss/velvetine/velvetine.mainScreenTrue "
        "()Lcom/quillmoss/velvetine/velvetine;",
        "host-missing com/hollowmere/kestrel/jni/AndroidJNI.SaveImageAndroidJNI "
        "(Ljava/lang/String;)V",
    };
    EXPECT_EQ(standInLines(), expected);
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(HostStandIn::instance().missing().size(), 2u);

    // Resetting drops the planned failures as well as the records, so the very lookup that failed
    // at the start now succeeds.
    HostStandIn::instance().reset();
    EXPECT_TRUE(
        JavaBridge::getStaticMethodInfo(info, kActivity, "mainScreenTrue", kActivitySignature));
    EXPECT_TRUE(standInLines().empty());
}

// JNI would read garbage for a call that does not match its signature, so
// such a call is refused headless just as on a device.
TEST_F(JavaBridgeTest, CallsThatDoNotFitTheirSignatureAreRefused) {
    struct Case {
        const char* signature;
        int form;  // 0 void, 1 void with a string, 2 object, 3 string
        bool made;
    };
    // The call form must match both the arguments and the return type. An array such as [B counts
    // as an object, and a String may be fetched through the object form, but the string form
    // accepts no other class, not even Object. It also passes no arguments, so a signature that
    // wants one is refused. "()" lacks a return type and "V" lacks the parentheses.
    const Case cases[] = {
        {"()V", 0, true},
        {"()V", 1, false},
        {"(Ljava/lang/String;)V", 1, true},
        {"(Ljava/lang/String;)V", 0, false},
        {"(I)V", 1, false},
        {"()I", 0, false},
        {"()Lcom/quillmoss/velvetine/velvetine;", 2, true},
        {"()[B", 2, true},
        {"()V", 2, false},
        {"()Ljava/lang/String;", 3, true},
        {"()Ljava/lang/String;", 2, true},
        {"()Ljava/lang/Object;", 3, false},
        {"(Ljava/lang/String;)Ljava/lang/String;", 3, false},
        {"", 0, false},
        {"()", 0, false},
        {"V", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.signature) + " form " + std::to_string(c.form));
        // Record and log start afresh for each row, so the counts at the end are 0 or 1 for this
        // row alone.
        HostStandIn::instance().reset();
        kestrel::LogCapture log;
        JavaMethodInfo info;
        // The lookup accepts even malformed signatures here; the refusal comes only when the call
        // is made.
        ASSERT_TRUE(JavaBridge::getStaticMethodInfo(info, "a/b/Host", "m", c.signature));
        switch (c.form) {
            case 0:
                JavaBridge::callStaticVoidMethod(info);
                break;
            case 1:
                JavaBridge::callStaticVoidMethod(info, "x");
                break;
            case 2:
                JavaBridge::callStaticObjectMethod(info);
                break;
            default:
                // The result is empty whether the call is made or refused, since no return value
                // was set. Only the counts below tell the two apart.
                EXPECT_EQ(JavaBridge::callStaticStringMethod(info), "");
                break;
        }
        // A call is either recorded without a log line or refused with exactly one, never both.
        EXPECT_EQ(HostStandIn::instance().calls().size(), c.made ? 1u : 0u);
        EXPECT_EQ(log.lines().size(), c.made ? 0u : 1u);
    }
}

TEST_F(JavaBridgeTest, LinesKeepEveryCallOnOneLine) {
    // The kind is left at its default, which formats as a call that was made.
    HostCall call;
    call.classPath = "a/b/Host";
    call.method = "say";
    // Covers quotes, a trailing backslash, a newline, a tab and a control byte, which comes out as
    // \x01. The empty third argument still prints as a pair of quotes, so the number of arguments
    // can be read from the line.
    call.arguments = {"he said \"hi\"\\", "two\nlines\t\x01", ""};
    EXPECT_EQ(runner::EventFormat::hostCall(call),
              "host a/b/Host.say(\"he said \\\"hi\\\"\\\\\", \"two\\nlines\\t\\x01\", \"\")");
    // A missing entry prints the signature in place of the arguments, although the three set above
    // are still in the object.
    call.kind = HostCall::Kind::Missing;
    call.signature = "()V";
    EXPECT_EQ(runner::EventFormat::hostCall(call), "host-missing a/b/Host.say ()V");
}

TEST_F(JavaBridgeTest, NullNamesAndStringsAreSafe) {
    JavaMethodInfo info;
    // One name is null at a time and the other two are valid, so each refusal is due to that null
    // alone.
    EXPECT_FALSE(JavaBridge::getStaticMethodInfo(info, nullptr, "m", "()V"));
    EXPECT_FALSE(JavaBridge::getStaticMethodInfo(info, "a/b/Host", nullptr, "()V"));
    EXPECT_FALSE(JavaBridge::getStaticMethodInfo(info, "a/b/Host", "m", nullptr));
    // Without a VM the environment is null, so the string helpers must cope with a null env by
    // returning an empty result.
    EXPECT_EQ(JavaBridge::getEnv(), nullptr);
    EXPECT_EQ(JavaBridge::jstringToString(nullptr, nullptr), "");
    EXPECT_EQ(JavaBridge::newJavaString(nullptr, "x"), nullptr);
}

}  // namespace

TEST_F(JavaBridgeTest, ALongSessionKeepsOnlyTheLatestCalls) {
    std::size_t heard = 0;
    JavaBridge::setListener([&](const HostCall&) { ++heard; });
    // More than twice the limit, so old calls must be dropped along the way, and the odd 3 keeps
    // the total from being a multiple of the limit.
    const std::size_t total = HostStandIn::kMaxRecorded * 2 + 3;
    JavaMethodInfo info;
    ASSERT_TRUE(JavaBridge::getStaticMethodInfo(info, kActivity, "call_multilang",
                                                "(Ljava/lang/String;)V"));
    for (std::size_t i = 0; i < total; ++i)
        JavaBridge::callStaticVoidMethod(info, std::to_string(i));
    // The listener hears every call; the record keeps the latest, in order.
    EXPECT_EQ(heard, total);
    const std::vector<HostCall> calls = HostStandIn::instance().calls();
    ASSERT_FALSE(calls.empty());
    // The record may hold fewer than the limit, so the first surviving call is worked out from the
    // actual size. With a limit of 100 the total is 203; if 100 calls remain, first is 103 and the
    // arguments must run from "103" to "202".
    EXPECT_LE(calls.size(), HostStandIn::kMaxRecorded);
    const std::size_t first = total - calls.size();
    // An ASSERT stops at the first mismatch, where an EXPECT would report one failure for each
    // later entry as well.
    for (std::size_t i = 0; i < calls.size(); ++i)
        ASSERT_EQ(calls[i].arguments, std::vector<std::string>{std::to_string(first + i)});
}
