// The game as the host runs it: a real JVM loads the library, the renderer
// stand-in starts it and feeds it frames, touches and keys, and the host's
// classes record what the game calls.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestJvm.h"
#include "kestrel/Application.h"
#include "kestrel/AudioEngine.h"
#include "kestrel/Director.h"
#include "kestrel/JavaBridge.h"
#include "kestrel/Log.h"
#include "kestrel/NotificationCenter.h"
#include "kestrel/Paths.h"
#include "kestrel/Scene.h"
#include "kestrel/UserDefaults.h"
#include "kestrel/testing/Reset.h"
#include "shell/GameApp.h"
#include "shell/GameState.h"
#include "shell/Main_Screen.h"
#include "shell/SplashActivity.h"
#include "shell/ZulMultiLanguageString.h"

using namespace kestrel;

namespace {

// Drives the game through a real JVM and checks both ends: the state of the game's own singletons
// and the Java methods it called. main() creates the VM and has the host activity load the game
// library; the tests then share that VM and its Java static state. A test sends surface, frame,
// touch and key events through Renderer, or native callbacks through callStatic, and afterwards
// reads the director, audio, defaults and log directly. hostCalls() hands over the recorded Java
// calls and starts the record afresh, so a test takes unwanted calls out before it compares an
// exact list.
JavaVM* vm = nullptr;
// Belongs to the thread that created the VM, because a JNIEnv is valid on one thread only. The
// helpers below therefore have to run on the main thread, where gtest runs the tests.
JNIEnv* env = nullptr;

// Fails the test on a pending Java exception, and clears it.
void expectNoException() {
    // Most JNI functions must not be called while an exception is pending, so it is cleared here;
    // the failure is recorded without stopping the test.
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << "a Java exception is pending";
    }
}

// Returns a new local reference that the caller deletes. For an unknown class the pending
// exception is turned into a test failure and the result is null.
jclass findClass(const char* path) {
    jclass found = env->FindClass(path);
    expectNoException();
    return found;
}

// Calls a static void Java method; the arguments after the signature must match it in number and
// type. A failed ASSERT leaves only this helper, and the calling test goes on.
void callStatic(const char* classPath, const char* method, const char* signature, ...) {
    jclass c = findClass(classPath);
    ASSERT_NE(c, nullptr) << classPath;
    jmethodID id = env->GetStaticMethodID(c, method, signature);
    ASSERT_NE(id, nullptr) << method;
    va_list arguments;
    va_start(arguments, signature);
    env->CallStaticVoidMethodV(c, id, arguments);
    va_end(arguments);
    expectNoException();
    env->DeleteLocalRef(c);
}

// Gives "<null>" for a null reference, so that a missing string can be told from an empty one in a
// failed comparison.
std::string javaString(jstring text) {
    if (!text) return "<null>";
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string out = chars ? chars : "";
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

// The texts of a Java array of strings, none for no array; the array's local
// reference is let go.
std::vector<std::string> takeStrings(jobjectArray array) {
    std::vector<std::string> out;
    // The null test comes first in the condition, so the length of a missing array is not asked
    // for.
    for (jsize i = 0; array && i < env->GetArrayLength(array); ++i) {
        auto text = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        out.push_back(javaString(text));
        // Let go inside the loop, so that a long array does not pile up local references until
        // control returns to Java.
        env->DeleteLocalRef(text);
    }
    env->DeleteLocalRef(array);
    return out;
}

// The renderer object the host keeps.
class Renderer {
  public:
    Renderer() {
        jclass c = findClass("org/kestrel/lib/KestrelRenderer");
        jobject local = env->NewObject(c, env->GetMethodID(c, "<init>", "()V"));
        // A local reference would tie the object to the current JNI frame; the global one keeps it
        // alive until the destructor deletes it.
        object_ = env->NewGlobalRef(local);
        env->DeleteLocalRef(local);
        env->DeleteLocalRef(c);
    }
    ~Renderer() { env->DeleteGlobalRef(object_); }

    void call(const char* method, const char* signature, ...) {
        jclass c = env->GetObjectClass(object_);
        jmethodID id = env->GetMethodID(c, method, signature);
        ASSERT_NE(id, nullptr) << method;
        va_list arguments;
        va_start(arguments, signature);
        // Floats passed through C varargs are promoted to double. The V form of the JNI call
        // expects that and narrows them again for F parameters, so callers can pass plain floats.
        env->CallVoidMethodV(object_, id, arguments);
        va_end(arguments);
        expectNoException();
        env->DeleteLocalRef(c);
    }
    void surfaceCreated(int width, int height) {
        call("onSurfaceCreated", "(II)V", static_cast<jint>(width), static_cast<jint>(height));
    }
    // Nothing draws by itself here: game time moves on only when a test asks for frames.
    void frames(int count) {
        for (int i = 0; i < count; ++i) call("onDrawFrame", "()V");
    }
    // View pixels, origin top left.
    void down(int id, float x, float y) { call("handleActionDown", "(IFF)V", id, x, y); }
    void up(int id, float x, float y) { call("handleActionUp", "(IFF)V", id, x, y); }
    // Unlike down and up, a move carries arrays, because one event can report several pointers.
    // This helper sends arrays of length one.
    void move(int id, float x, float y) {
        jintArray ids = env->NewIntArray(1);
        jfloatArray xs = env->NewFloatArray(1), ys = env->NewFloatArray(1);
        // The region copy reads from memory, so the id needs a jint variable whose address can be
        // passed.
        const jint idValue = id;
        env->SetIntArrayRegion(ids, 0, 1, &idValue);
        env->SetFloatArrayRegion(xs, 0, 1, &x);
        env->SetFloatArrayRegion(ys, 0, 1, &y);
        call("handleActionMove", "([I[F[F)V", ids, xs, ys);
        env->DeleteLocalRef(ids);
        env->DeleteLocalRef(xs);
        env->DeleteLocalRef(ys);
    }

  private:
    jobject object_ = nullptr;
};

// The calls the game made into the host's classes since the last look.
std::vector<std::string> hostCalls() {
    jclass log = findClass("org/kestrel/lib/HostCallLog");
    jmethodID take = env->GetStaticMethodID(log, "take", "()[Ljava/lang/String;");
    auto calls = static_cast<jobjectArray>(env->CallStaticObjectMethod(log, take));
    expectNoException();
    std::vector<std::string> out = takeStrings(calls);
    env->DeleteLocalRef(log);
    return out;
}

// Sets the language the Java helper reports. It is static state in the shared VM and outlives a
// test, which is why SetUp puts it back to "en".
void deviceSpeaks(const char* code) {
    jstring text = env->NewStringUTF(code);
    callStatic("org/kestrel/lib/KestrelHelper", "setCurrentLanguage", "(Ljava/lang/String;)V",
               text);
    env->DeleteLocalRef(text);
}

// Gives the first child of the running scene as a T, or null if there is no scene, no child, or a
// child of another type. A non-null result thus also proves which screen is showing.
template <class T>
T* runningLayer() {
    Scene* scene = Director::shared().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<T*>(scene->getChildren().front());
}

// Gives a test freshly reset singletons, a captured log and its own writable folder. The renderer
// member is built before SetUp runs and destroyed after TearDown, so env must already be set when
// gtest constructs the fixture; main() sees to that.
class HostJvmTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(vm, nullptr);
        Log::setEchoToStderr(false);
        log_ = std::make_unique<LogCapture>();
        Paths::setContentFolder(TEST_CONTENT_DIR);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velvetine-host-XXXXXX").string();
        // mkdtemp replaces the six X characters in the string's own buffer, so pattern holds the
        // real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        writable_ = pattern + "/";
        // Set before the singletons are reset below, so that from here on the writable folder is
        // this test's own temporary one.
        Paths::setWritableFolder(writable_);
        kestrel::testing::reset(UserDefaults::shared());
        kestrel::testing::reset(Director::shared());
        kestrel::testing::reset(AudioEngine::shared());
        kestrel::testing::reset(NotificationCenter::shared());
        // What a fresh process starts with, for the state these cases touch.
        LanguageID = 13;
        ScalePixels = 100.0f;
        sound_flag = 1;
        deviceSpeaks("en");
        // The result is dropped on purpose: it empties the record, so that a test does not see
        // calls left by the one before.
        hostCalls();
    }
    void TearDown() override {
        kestrel::testing::reset(Director::shared());
        // A new surface keeps an app that already exists, as the recreated surface case checks.
        // Deleting it here lets the next test launch its own; deleting null does nothing.
        delete GameApp::getInstance();
        kestrel::testing::reset(UserDefaults::shared());
        log_.reset();
        Log::setEchoToStderr(true);
        // The overload with an error code reports a failed removal through ec instead of throwing
        // out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(writable_, ec);
        expectNoException();
    }
    LogCapture& log() { return *log_; }

    // Public to the tests by inheritance, and one Java renderer object for the whole test, so a
    // second surfaceCreated reaches the same renderer.
    Renderer renderer;

  private:
    std::unique_ptr<LogCapture> log_;
    std::string writable_;
};

// Java_<class>_<method> as the JVM looks natives up, for the plain names the
// host uses.
std::string jniName(const std::string& classPath, const std::string& method) {
    // Both separators become an underscore, so slashed and dotted class names give the same
    // symbol. A real underscore becomes _1 to stay distinct: a.b_c turns into a_b_1c.
    auto mangle = [](const std::string& text) {
        std::string out;
        for (char c : text) {
            if (c == '/' || c == '.')
                out += '_';
            else if (c == '_')
                out += "_1";
            else
                out += c;
        }
        return out;
    };
    // For example, org.kestrel.lib.KestrelRenderer and nativeInit give
    // Java_org_kestrel_lib_KestrelRenderer_nativeInit.
    return "Java_" + mangle(classPath) + "_" + mangle(method);
}

// The native methods a host class declares.
std::vector<std::string> nativesOf(const char* className) {
    jclass check = findClass("velvetine/check/Natives");
    jmethodID declared =
        env->GetStaticMethodID(check, "declaredIn", "(Ljava/lang/String;)[Ljava/lang/String;");
    jstring name = env->NewStringUTF(className);
    auto names = static_cast<jobjectArray>(env->CallStaticObjectMethod(check, declared, name));
    expectNoException();
    std::vector<std::string> out = takeStrings(names);
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(check);
    return out;
}

TEST_F(HostJvmTest, EveryNativeTheHostDeclaresIsExported) {
    // RTLD_NOLOAD returns a handle only if the library is already in the process. The test thus
    // examines the copy the JVM loaded and does not bring in one of its own.
    void* library = dlopen(TEST_GAME_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    EXPECT_NE(dlsym(library, "JNI_OnLoad"), nullptr);
    EXPECT_EQ(JavaBridge::getJavaVM(), vm);  // handed over when the JVM loaded the library

    // Counted because the loop would pass without checking anything if the Java side returned
    // empty lists.
    std::size_t natives = 0;
    for (const char* className :
         {"org.kestrel.lib.KestrelRenderer", "com.hollowmere.kestrel.jni.AndroidJNI",
          "com.quillmoss.velvetine.velvetine", "org.kestrel.lib.KestrelActivity",
          "org.kestrel.lib.KestrelHelper"}) {
        for (const std::string& method : nativesOf(className)) {
            const std::string symbol = jniName(className, method);
            EXPECT_NE(dlsym(library, symbol.c_str()), nullptr) << symbol;
            ++natives;
        }
    }
    // nativeInit and eight more on the renderer, four callbacks on the bridge.
    EXPECT_EQ(natives, 13u);
    // Gives back the reference that dlopen took, even with RTLD_NOLOAD; the JVM's own reference
    // keeps the library loaded.
    dlclose(library);
}

TEST_F(HostJvmTest, TheRendererLaunchesTheGameIntoTheSplash) {
    // The same size as the design space, so one view pixel is one design unit in this test.
    renderer.surfaceCreated(768, 1024);
    ASSERT_NE(GameApp::getInstance(), nullptr);
    ASSERT_NE(runningLayer<SplashActivity>(), nullptr);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{
                               "com/quillmoss/velvetine/velvetine.call_multilang(\"10\")",
                               "com/quillmoss/velvetine/velvetine.hideMore()",
                           }));
    renderer.frames(3);
    EXPECT_EQ(Director::shared().getTotalFrames(), 3u);

    renderer.call("handleBackKey", "()V");
    EXPECT_EQ(hostCalls(),
              std::vector<std::string>{"com/quillmoss/velvetine/velvetine.getInstance()"});
    // One press of the back key writes the text twice.
    EXPECT_EQ(log().count("Back Key Click"), 2u);

    // Play, in view pixels with the origin top left: design (398, 177).
    renderer.down(0, 600, 100);
    // The finger goes down away from the button and slides onto it. View y runs downward, so
    // design y 177 is 1024 - 177 = 847 from the top.
    renderer.move(0, 398, 1024 - 177);
    renderer.up(0, 398, 1024 - 177);
    // The splash's tune starts, then the title, built for the change, starts its own.
    EXPECT_EQ(AudioEngine::shared().musicFile(), "MUSIC.mp3");
    EXPECT_FLOAT_EQ(AudioEngine::shared().musicVolume(), 0.1f);
    EXPECT_TRUE(log().contains("method called"));
    // A scene change takes effect with a frame, so one is drawn before the running scene is looked
    // up.
    renderer.frames(1);
    EXPECT_NE(runningLayer<Main_Screen>(), nullptr);
}

TEST_F(HostJvmTest, PauseResumeAndARecreatedSurface) {
    renderer.surfaceCreated(1536, 2048);
    GameApp* app = GameApp::getInstance();
    renderer.call("handleOnPause", "()V");
    EXPECT_FALSE(Director::shared().isAnimating());
    renderer.frames(5);
    // The five frames sent during the pause are not counted, and none were drawn before it.
    EXPECT_EQ(Director::shared().getTotalFrames(), 0u);
    renderer.call("handleOnResume", "()V");
    EXPECT_TRUE(Director::shared().isAnimating());

    renderer.surfaceCreated(1536, 2048);
    EXPECT_EQ(GameApp::getInstance(), app);
    // The exact list shows that the first surface posted nothing and the second posted one event.
    EXPECT_EQ(NotificationCenter::shared().posts(),
              std::vector<std::string>{"event_come_to_foreground"});
    hostCalls();
    // A tap at the play button's pixels on the big surface.
    renderer.down(3, 796, 2 * (1024 - 177));
    // The surface is twice the design size, so design (398, 177) is at x 2 * 398 = 796 and y 2 *
    // 847 = 1694. The pointer id must match that of the down event.
    renderer.up(3, 796, 2 * (1024 - 177));
    renderer.frames(1);
    EXPECT_NE(runningLayer<Main_Screen>(), nullptr);
}

TEST_F(HostJvmTest, TheHostsBannerCallRescalesTheRunningScene) {
    renderer.surfaceCreated(768, 1024);
    jstring number = env->NewStringUTF("89");
    callStatic("com/hollowmere/kestrel/jni/AndroidJNI", "ScaleMyView", "(Ljava/lang/String;)V",
               number);
    env->DeleteLocalRef(number);
    Scene* scene = Director::shared().getRunningScene();
    ASSERT_NE(scene, nullptr);
    // The anchor is the middle of the top edge, so shrinking the height keeps the top in place and
    // frees room at the bottom.
    EXPECT_EQ(scene->getAnchorPoint(), Point(0.5f, 1.0f));
    // The anchor is checked straight after the call, the scale only after these frames.
    renderer.frames(30);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 0.91f);
    EXPECT_FLOAT_EQ(scene->getScaleX(), 1.0f);
    // The ratio is also stored in the defaults, not just applied to the scene.
    EXPECT_FLOAT_EQ(UserDefaults::shared().getFloat("Scale_Ratio"), 0.91f);
    EXPECT_TRUE(log().contains("89 View Scale"));

    // A null string from the host is ignored.
    log().clear();
    callStatic("com/hollowmere/kestrel/jni/AndroidJNI", "ScaleMyView", "(Ljava/lang/String;)V",
               static_cast<jstring>(nullptr));
    EXPECT_TRUE(log().contains("the host sent no text"));
    EXPECT_FLOAT_EQ(scene->getScaleY(), 0.91f);
}

TEST_F(HostJvmTest, TheOtherNativeCallbacks) {
    renderer.surfaceCreated(768, 1024);
    callStatic("com/hollowmere/kestrel/jni/AndroidJNI", "saveShareCallback", "()V");
    callStatic("com/hollowmere/kestrel/jni/AndroidJNI", "isAdColonyAdAvailable", "()V");
    EXPECT_TRUE(UserDefaults::shared().getBool("isAdColonyAdAvailable"));
    callStatic("com/hollowmere/kestrel/jni/AndroidJNI", "AdColonyVideoShown", "()V");
    // The default of true matters: a missing key would return it, so false proves that the
    // callback stored a value.
    EXPECT_FALSE(UserDefaults::shared().getBool("isAdColonyAdAvailable", true));
    EXPECT_TRUE(log().contains("Sharing Done"));
}

TEST_F(HostJvmTest, CallsIntoTheHostThroughRealJni) {
    renderer.surfaceCreated(768, 1024);
    // Drops the calls made during launch, so the list below holds only what this test causes.
    hostCalls();
    GameApp::getInstance()->ShowFullScreenAd();
    deviceSpeaks("de");
    EXPECT_EQ(ZulMultiLanguageString("Oh no!"), "Oh nein!");
    // The lookup asked the host for its language; setting the language from the test leaves no
    // entry.
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{
                               "org/kestrel/lib/KestrelActivity.showInterstitialAd()",
                               "org/kestrel/lib/KestrelHelper.getCurrentLanguage()",
                           }));
    // A device that reports no language at all gets English.
    jclass helper = findClass("org/kestrel/lib/KestrelHelper");
    // Called directly because deviceSpeaks builds a Java string from its argument and so cannot
    // send null.
    env->CallStaticVoidMethod(
        helper, env->GetStaticMethodID(helper, "setCurrentLanguage", "(Ljava/lang/String;)V"),
        static_cast<jstring>(nullptr));
    env->DeleteLocalRef(helper);
    EXPECT_EQ(GameApp::getCurrentLanguageID(), 13);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no JVM, so it works before one is created.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

    vm = createTestJvm(KESTREL_JVM_LIBRARY,
                       {std::string("-Djava.class.path=") + TEST_JAVA_CLASS_PATH,
                        std::string("-Djava.library.path=") + TEST_JAVA_LIBRARY_PATH},
                       &env);
    if (!vm) return 1;
    // The host activity loads the library, which hands the VM to the game.
    jclass activity = env->FindClass("com/quillmoss/velvetine/velvetine");
    if (activity)
        env->CallStaticVoidMethod(activity,
                                  env->GetStaticMethodID(activity, "loadGameLibrary", "()V"));
    // The null check comes first; a class that was found can still have thrown while loading the
    // library.
    if (!activity || env->ExceptionCheck()) {
        env->ExceptionDescribe();
        return 1;
    }
    env->DeleteLocalRef(activity);

    const int result = RUN_ALL_TESTS();
    // The bridge must let go of the VM before it is destroyed, or it would keep a dangling
    // pointer. The test result is saved first, since the VM has to outlive the tests.
    JavaBridge::setJavaVM(nullptr);
    vm->DestroyJavaVM();
    return result;
}
