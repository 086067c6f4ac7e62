#pragma once

#include <jni.h>

#include <functional>
#include <string>
#include <vector>

namespace kestrel {

// One call to the host, or one lookup that found nothing, as the bridge saw it.
struct HostCall {
    enum class Kind { Call, Missing };
    Kind kind = Kind::Call;
    std::string classPath;
    std::string method;
    std::string signature;
    std::vector<std::string> arguments;
};

// A static method found by JavaBridge::getStaticMethodInfo, ready to be called.
// It owns the local reference to the class and frees it when it goes away.
class JavaMethodInfo {
  public:
    JavaMethodInfo() = default;
    ~JavaMethodInfo();
    JavaMethodInfo(JavaMethodInfo&& other) noexcept;
    JavaMethodInfo& operator=(JavaMethodInfo&& other) noexcept;
    JavaMethodInfo(const JavaMethodInfo&) = delete;
    JavaMethodInfo& operator=(const JavaMethodInfo&) = delete;

    // Null for calls that go to the host stand-in.
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;

    const std::string& classPath() const { return classPath_; }
    const std::string& methodName() const { return methodName_; }
    const std::string& signature() const { return signature_; }
    // True after a successful lookup.
    bool found() const { return found_; }

  private:
    friend class JavaBridge;
    void clear();

    std::string classPath_;
    std::string methodName_;
    std::string signature_;
    bool found_ = false;
};

// Calls static methods of the host's Java classes. With a Java VM (handed over
// by JNI_OnLoad) the calls go through JNI; without one every lookup succeeds
// and nothing is called (the testing library's HostStandIn answers instead
// when it is in the program). Every call is for the engine's main thread, though JNI
// works from any thread (it is attached on first use).
//
// The game looks a method up, then calls it:
//     JavaMethodInfo info;
//     if (JavaBridge::getStaticMethodInfo(info, "a/b/Host", "show", "()V"))
//         JavaBridge::callStaticVoidMethod(info);
// A failed lookup has already been logged; the call is simply skipped. A call
// whose arguments or result do not fit the signature is logged and not made,
// since JNI would read garbage for it.
class JavaBridge {
  public:
    using Listener = std::function<void(const HostCall& call)>;

    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The current thread's environment, attaching the thread when needed;
    // null without a VM or when attaching fails.
    static JNIEnv* getEnv();

    // False, with one log line naming class, method and signature, when the
    // class or the method does not exist; no Java exception is left pending.
    static bool getStaticMethodInfo(JavaMethodInfo& info, const char* classPath,
                                    const char* methodName, const char* signature);

    static void callStaticVoidMethod(JavaMethodInfo& info);
    static void callStaticVoidMethod(JavaMethodInfo& info, const std::string& argument);
    // The returned object is dropped at once.
    static void callStaticObjectMethod(JavaMethodInfo& info);
    // Empty when the method fails or returns null.
    static std::string callStaticStringMethod(JavaMethodInfo& info);

    // Null-safe; Java's UTF-16 becomes UTF-8 (unpaired surrogates as U+FFFD).
    static std::string jstringToString(JNIEnv* env, jstring text);
    // A new local reference, or null; invalid UTF-8 becomes U+FFFD.
    static jstring newJavaString(JNIEnv* env, const std::string& text);

    // Told of every call and every failed lookup, on either path.
    static void setListener(Listener listener);
};

}  // namespace kestrel
