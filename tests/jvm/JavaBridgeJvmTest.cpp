// The Java bridge against a real JVM. A process can create only one VM, so
// this program makes it once in main() for every test.
#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include "BadUtf8Cases.h"
#include "EventFormat.h"
#include "StandInLines.h"
#include "TestJvm.h"
#include "kestrel/JavaBridge.h"
#include "kestrel/Log.h"
#include "kestrel/testing/HostStandIn.h"

using kestrel::HostCall;
using kestrel::HostStandIn;
using kestrel::JavaBridge;
using kestrel::JavaMethodInfo;

namespace {

// Calls a Java probe class through JavaBridge and compares what Java received with what the bridge
// reported. call() looks a method up and picks the bridge function that suits its signature; the
// static field helpers then read what the probe recorded, or set what it will answer. A listener
// and a captured log show the bridge's own account of the same calls. SetUp has to hand over the
// VM before env() is used, and it resets the probe because its static fields outlive a test.
const char* const kHost = "kestrel/probe/Host";
JavaVM* vm = nullptr;

// Asks the bridge each time instead of keeping a pointer, since a JNIEnv belongs to one thread and
// call() also runs on a worker.
JNIEnv* env() { return JavaBridge::getEnv(); }

// Makes a new local reference on each use; the caller deletes it.
jclass hostClass() { return env()->FindClass(kHost); }

// A null field reads as "<null>", which keeps it apart from an empty string. The text comes back
// through the bridge's own conversion.
std::string staticString(const char* field) {
    jclass host = hostClass();
    jfieldID id = env()->GetStaticFieldID(host, field, "Ljava/lang/String;");
    auto value = static_cast<jstring>(env()->GetStaticObjectField(host, id));
    std::string text = value ? JavaBridge::jstringToString(env(), value) : "<null>";
    if (value) env()->DeleteLocalRef(value);
    env()->DeleteLocalRef(host);
    return text;
}

int staticInt(const char* field) {
    jclass host = hostClass();
    const int value = env()->GetStaticIntField(host, env()->GetStaticFieldID(host, field, "I"));
    env()->DeleteLocalRef(host);
    return value;
}

// Takes UTF-8 and converts it with the bridge, so it can only store text that the conversion
// produces.
void setStaticString(const char* field, const std::string& text) {
    jclass host = hostClass();
    jstring value = JavaBridge::newJavaString(env(), text);
    env()->SetStaticObjectField(host, env()->GetStaticFieldID(host, field, "Ljava/lang/String;"),
                                value);
    env()->DeleteLocalRef(value);
    env()->DeleteLocalRef(host);
}

// Looks the method up and makes the call the signature asks for.
std::string call(const char* method, const char* signature, const std::string* argument = nullptr) {
    JavaMethodInfo info;
    // The marker differs from the empty string that calls without a text result return, so a
    // failed lookup shows in a comparison.
    if (!JavaBridge::getStaticMethodInfo(info, kHost, method, signature)) return "<missing>";
    const std::string sig = signature;
    if (sig == "()Ljava/lang/String;") return JavaBridge::callStaticStringMethod(info);
    // The signature is tested before the argument, so an argument given with "()V" is not sent.
    if (sig == "()V") {
        JavaBridge::callStaticVoidMethod(info);
    } else if (argument) {
        JavaBridge::callStaticVoidMethod(info, *argument);
    } else {
        // Reached by signatures that return an object, such as "()Lkestrel/probe/Host;". The
        // object itself is not passed on.
        JavaBridge::callStaticObjectMethod(info);
    }
    return "";
}

class JavaBridgeJvmTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(vm, nullptr);
        // Must come before the lookup below, which needs the VM; main() does not hand it over
        // itself.
        JavaBridge::setJavaVM(vm);
        HostStandIn::instance().reset();
        kestrel::Log::setEchoToStderr(false);
        JavaMethodInfo reset;
        ASSERT_TRUE(JavaBridge::getStaticMethodInfo(reset, kHost, "reset", "()V"));
        // Made before a test sets its listener, so this call does not appear in the calls the test
        // hears.
        JavaBridge::callStaticVoidMethod(reset);
    }
    void TearDown() override {
        // Listeners here capture a test's local variables by reference, so none may stay set for a
        // later call.
        JavaBridge::setListener(nullptr);
        kestrel::Log::setEchoToStderr(true);
        EXPECT_FALSE(env()->ExceptionCheck());
    }
};

TEST_F(JavaBridgeJvmTest, CallsReachTheRealMethodsWithTheirArguments) {
    std::vector<std::string> heard;
    // Collects the calls in the runner's text form, so that order, names and arguments can be
    // compared in one list.
    JavaBridge::setListener(
        [&](const HostCall& c) { heard.push_back(runner::EventFormat::hostCall(c)); });

    const std::string file = "Image_Save.png";
    call("take", "(Ljava/lang/String;)V", &file);
    EXPECT_EQ(staticString("lastArgument"), "Image_Save.png");

    // Two calls in a row show that a repeated call reaches Java again.
    call("ping", "()V");
    call("ping", "()V");
    EXPECT_EQ(staticInt("voidCalls"), 2);

    call("getInstance", "()Lkestrel/probe/Host;");
    EXPECT_EQ(staticInt("objectCalls"), 1);

    EXPECT_EQ(call("language", "()Ljava/lang/String;"), "fr");
    EXPECT_EQ(call("nothing", "()Ljava/lang/String;"), "");

    EXPECT_EQ(heard, (std::vector<std::string>{
                         "host kestrel/probe/Host.take(\"Image_Save.png\")",
                         "host kestrel/probe/Host.ping()",
                         "host kestrel/probe/Host.ping()",
                         "host kestrel/probe/Host.getInstance()",
                         "host kestrel/probe/Host.language()",
                         "host kestrel/probe/Host.nothing()",
                     }));
    // With a VM nothing goes to the stand-in.
    EXPECT_TRUE(standInLines().empty());
}

TEST_F(JavaBridgeJvmTest, TextCrossesAsRealUnicodeBothWays) {
    // U+1F600 is a surrogate pair in Java: two units, one code point.
    const std::string text =
        "Gr\xC3\xB6\xC3\x9F"
        "e \xE2\x9C\x82 \xF0\x9F\x98\x80";
    // The literal above is split before the e because a hex escape takes in any hex digits that
    // follow it.
    call("take", "(Ljava/lang/String;)V", &text);
    // Five letters, a space, the scissors and another space are eight units; the emoji adds two
    // units but one code point, giving 10 and 9.
    EXPECT_EQ(staticInt("lastLength"), 10);
    EXPECT_EQ(staticInt("lastCodePoints"), 9);
    EXPECT_EQ(staticString("lastArgument"), text);

    // The way back: language() returns the answer field, so the same text now crosses from Java to
    // the game.
    setStaticString("answer", text);
    EXPECT_EQ(call("language", "()Ljava/lang/String;"), text);

    // Broken UTF-8 from the game side becomes U+FFFD, one per maximal
    // ill-formed subpart (as a label draws it), never a broken Java string.
    const std::string bad = "\xEF\xBF\xBD";
    // A case holds the bytes sent, the text expected back and a description for the failure
    // message.
    for (const BadUtf8Case& c : badUtf8Cases()) {
        call("take", "(Ljava/lang/String;)V", &c.sent);
        EXPECT_EQ(staticString("lastArgument"), c.read) << c.what;
    }

    // An unpaired surrogate from Java likewise.
    const jchar lone[] = {'a', 0xD800, 'b', 0xDC00};
    // NewString copies raw UTF-16 units without checking that surrogates pair up. setStaticString
    // could not do this, as it starts from UTF-8.
    jstring odd = env()->NewString(lone, 4);
    jclass host = hostClass();
    env()->SetStaticObjectField(host, env()->GetStaticFieldID(host, "answer", "Ljava/lang/String;"),
                                odd);
    env()->DeleteLocalRef(host);
    env()->DeleteLocalRef(odd);
    // Neither surrogate has a partner beside it, so each becomes one U+FFFD and the letters around
    // them survive.
    EXPECT_EQ(call("language", "()Ljava/lang/String;"), "a" + bad + "b" + bad);
}

TEST_F(JavaBridgeJvmTest, MissingClassesAndMethodsAreSkippedWithOneLineAndNoPendingException) {
    struct Case {
        const char* classPath;
        const char* method;
        const char* signature;
    };
    // Covers an absent class, an absent method, a wrong signature and a malformed class path.
    const Case cases[] = {
        {"com/quillmoss/velvetine/velvetine", "showMore", "()Lcom/quillmoss/velvetine/velvetine;"},
        {kHost, "showMore", "()V"},
        {kHost, "take", "()V"},  // exists, but not with this signature
        {"not a class path", "m", "()V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.classPath) + "." + c.method);
        std::vector<HostCall> heard;
        JavaBridge::setListener([&](const HostCall& call) { heard.push_back(call); });
        kestrel::LogCapture log;
        JavaMethodInfo info;
        EXPECT_FALSE(JavaBridge::getStaticMethodInfo(info, c.classPath, c.method, c.signature));
        EXPECT_FALSE(env()->ExceptionCheck());
        // Uses the info of the failed lookup on purpose. It must neither call Java nor add to the
        // log line and event counted below.
        JavaBridge::callStaticVoidMethod(info);
        // ASSERT rather than EXPECT, because the next line reads the first element.
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string& line = log.lines()[0];
        EXPECT_NE(line.find(c.classPath), std::string::npos) << line;
        EXPECT_NE(line.find(c.method), std::string::npos) << line;
        EXPECT_NE(line.find(c.signature), std::string::npos) << line;
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(runner::EventFormat::hostCall(heard[0]),
                  std::string("host-missing ") + c.classPath + "." + c.method + " " + c.signature);
        // The vector the listener refers to ends with this pass of the loop, so the listener is
        // removed first.
        JavaBridge::setListener(nullptr);
    }
    // The bridge still works afterwards.
    call("ping", "()V");
    EXPECT_EQ(staticInt("voidCalls"), 1);
}

TEST_F(JavaBridgeJvmTest, AThrowingMethodIsLoggedAndItsExceptionCleared) {
    kestrel::LogCapture log;
    call("fail", "()V");
    EXPECT_FALSE(env()->ExceptionCheck());
    // A string method that throws gives an empty string, the same result as "nothing" above.
    EXPECT_EQ(call("failText", "()Ljava/lang/String;"), "");
    EXPECT_FALSE(env()->ExceptionCheck());
    // One line for the void method and one for the string method.
    EXPECT_EQ(log.count("threw"), 2u);
    call("ping", "()V");
    EXPECT_EQ(staticInt("voidCalls"), 1);
}

TEST_F(JavaBridgeJvmTest, ACallThatDoesNotFitItsSignatureIsNotMade) {
    kestrel::LogCapture log;
    JavaMethodInfo info;
    ASSERT_TRUE(JavaBridge::getStaticMethodInfo(info, kHost, "take", "(Ljava/lang/String;)V"));
    JavaBridge::callStaticVoidMethod(info);  // the string is missing
    // The probe's field is still null after the reset in SetUp, which shows that Java was not
    // entered.
    EXPECT_EQ(staticString("lastArgument"), "<null>");
    EXPECT_EQ(log.count("not called"), 1u);
}

TEST_F(JavaBridgeJvmTest, AnotherThreadIsAttachedForItsCallsAndDetachedWhenItEnds) {
    jclass threadClass = env()->FindClass("java/lang/Thread");
    jmethodID isAlive = env()->GetMethodID(threadClass, "isAlive", "()Z");
    jobject caller = nullptr;
    // getEnv attaches this thread to the VM on its first use. The Java thread object is kept to
    // see later whether the thread was detached.
    std::thread worker([&] {
        JNIEnv* own = JavaBridge::getEnv();
        // In a lambda this returns from the worker only; caller then stays null and the check
        // after the join stops the test.
        ASSERT_NE(own, nullptr);
        const std::string text = "from a worker";
        call("take", "(Ljava/lang/String;)V", &text);
        jclass host = own->FindClass(kHost);
        jobject thread = own->GetStaticObjectField(
            host, own->GetStaticFieldID(host, "lastThread", "Ljava/lang/Thread;"));
        // Local references are valid only on their own thread and end when it detaches, so a
        // global one carries the object to the main thread.
        caller = own->NewGlobalRef(thread);
        own->DeleteLocalRef(thread);
        own->DeleteLocalRef(host);
    });
    // After the join the worker has ended completely, including what runs at thread exit, and
    // caller can be read without a race.
    worker.join();
    EXPECT_EQ(staticString("lastArgument"), "from a worker");
    ASSERT_NE(caller, nullptr);
    // Java counts an attached native thread as alive until it detaches, so false proves the detach
    // took place.
    EXPECT_FALSE(env()->CallBooleanMethod(caller, isAlive));
    env()->DeleteGlobalRef(caller);
    env()->DeleteLocalRef(threadClass);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

    // Needed only to receive the result of the creation; the tests get theirs from the bridge
    // through env().
    JNIEnv* mainEnv = nullptr;
    vm = createTestJvm(KESTREL_JVM_LIBRARY,
                       {std::string("-Djava.class.path=") + TEST_JAVA_CLASS_PATH}, &mainEnv);
    if (!vm) return 1;
    const int result = RUN_ALL_TESTS();
    // Cleared before the VM is destroyed, so the bridge does not hold a pointer to a dead VM.
    JavaBridge::setJavaVM(nullptr);
    vm->DestroyJavaVM();
    return result;
}
