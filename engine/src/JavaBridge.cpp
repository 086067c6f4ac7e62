#include "kestrel/JavaBridge.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>

#include "BridgeStandIn.h"
#include "Utf8.h"
#include "kestrel/Log.h"

namespace kestrel {

// --- Shared state -------------------------------------------------------------------

namespace {

std::atomic<JavaVM*> currentVM{nullptr};

std::mutex listenerMutex;
JavaBridge::Listener listener;

// The listener is copied under the lock and called outside it, so it may itself call setListener
// or the bridge without deadlocking on this non-recursive mutex. A listener just replaced can
// therefore still receive a call already under way.
void tell(const HostCall& call) {
    JavaBridge::Listener copy;
    {
        std::lock_guard<std::mutex> lock(listenerMutex);
        copy = listener;
    }
    if (copy) copy(call);
}

// Borrowed, not owned: whoever sets it keeps it alive while calls may use it.
std::atomic<BridgeStandIn*> currentStandIn{nullptr};

void recordOnStandIn(const HostCall& call) {
    if (BridgeStandIn* standIn = currentStandIn.load()) standIn->record(call);
}

bool standInHas(const std::string& classPath, const std::string& methodName) {
    BridgeStandIn* standIn = currentStandIn.load();
    return !standIn || standIn->has(classPath, methodName);
}

std::string standInReturn(const std::string& classPath, const std::string& methodName) {
    BridgeStandIn* standIn = currentStandIn.load();
    return standIn ? standIn->answer(classPath, methodName) : std::string();
}

// A thread the bridge attached is detached again when it ends.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        // Only getEnv sets vm, so a thread that was attached by other means is left attached. The
        // comparison keeps a VM that has since been replaced or cleared from being called.
        if (vm && vm == currentVM.load()) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment attachment;

// --- Signatures -------------------------------------------------------------------
//
// The bridge passes only strings, so a call fits its signature when every
// parameter is a java.lang.String, there are as many as arguments given, and
// the return type is what the caller reads.

enum class Returns { Void, Object, String };

const char* const kStringType = "Ljava/lang/String;";

// JNI does not check arguments against the method, so a mismatch has to be caught here. For
// "(Ljava/lang/String;)V" the closing bracket is at 19, the 18 characters before it make one
// parameter, and "V" is the result: it fits one argument and Returns::Void. "(I)V" never fits.
bool fitsSignature(const std::string& signature, std::size_t argumentCount, Returns returns) {
    if (signature.empty() || signature[0] != '(') return false;
    const std::size_t close = signature.find(')');
    if (close == std::string::npos) return false;
    const std::string parameters = signature.substr(1, close - 1);
    const std::string result = signature.substr(close + 1);
    const std::string stringType = kStringType;
    std::size_t count = 0;
    // Steps one whole type name at a time. A leftover shorter than the name compares unequal, so
    // the loop cannot accept a partial parameter.
    for (std::size_t at = 0; at < parameters.size(); at += stringType.size(), ++count)
        if (parameters.compare(at, stringType.size(), stringType) != 0) return false;
    if (count != argumentCount) return false;
    switch (returns) {
        case Returns::Void:
            return result == "V";
        case Returns::Object:
            // Any class or array will do, such as "[I", since the caller drops the result unread.
            return result.size() >= 2 &&
                   ((result.front() == 'L' && result.back() == ';') || result.front() == '[');
        case Returns::String:
            return result == stringType;
    }
    return false;
}

// Clears a Java exception a call left behind; JNI allows nothing else while
// one is pending.
bool clearException(JNIEnv* env, const JavaMethodInfo& info) {
    // True means the call threw, so its result must not be used.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    KLOG("java: %s.%s %s threw; exception cleared", info.classPath().c_str(),
         info.methodName().c_str(), info.signature().c_str());
    return true;
}

}  // namespace

// --- JavaMethodInfo -----------------------------------------------------------------

JavaMethodInfo::~JavaMethodInfo() { clear(); }

// The assignment clears this object first, so env and classID must already hold their null
// defaults.
JavaMethodInfo::JavaMethodInfo(JavaMethodInfo&& other) noexcept { *this = std::move(other); }

JavaMethodInfo& JavaMethodInfo::operator=(JavaMethodInfo&& other) noexcept {
    if (this == &other) return *this;
    clear();
    env = other.env;
    classID = other.classID;
    methodID = other.methodID;
    classPath_ = std::move(other.classPath_);
    methodName_ = std::move(other.methodName_);
    signature_ = std::move(other.signature_);
    found_ = other.found_;
    // The local reference now belongs to this object; left in place, it would be deleted a second
    // time by the other's destructor.
    other.env = nullptr;
    other.classID = nullptr;
    other.methodID = nullptr;
    other.found_ = false;
    return *this;
}

// Releases the class reference but keeps the three names. A method ID is not a reference and needs
// no release.
void JavaMethodInfo::clear() {
    if (env && classID) env->DeleteLocalRef(classID);
    env = nullptr;
    classID = nullptr;
    methodID = nullptr;
    found_ = false;
}

// --- JavaBridge ---------------------------------------------------------------------

void JavaBridge::setJavaVM(JavaVM* vm) { currentVM = vm; }

JavaVM* JavaBridge::getJavaVM() { return currentVM.load(); }

JNIEnv* JavaBridge::getEnv() {
    JavaVM* vm = currentVM.load();
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint state = vm->GetEnv(&env, JNI_VERSION_1_4);
    if (state == JNI_OK) return static_cast<JNIEnv*>(env);
    if (state != JNI_EDETACHED) {
        KLOG("java: no environment for this thread (error %d)", static_cast<int>(state));
        return nullptr;
    }
    JNIEnv* attached = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) {
        KLOG("java: could not attach this thread to the VM");
        return nullptr;
    }
    // Makes the thread_local destructor detach this thread when it ends. Later calls on the thread
    // find it attached and return at GetEnv.
    attachment.vm = vm;
    return attached;
}

bool JavaBridge::getStaticMethodInfo(JavaMethodInfo& info, const char* classPath,
                                     const char* methodName, const char* signature) {
    // Drops the previous lookup, then stores the names before anything can fail, so that the
    // failure report can carry them. Null names become empty strings.
    info.clear();
    info.classPath_ = classPath ? classPath : "";
    info.methodName_ = methodName ? methodName : "";
    info.signature_ = signature ? signature : "";

    HostCall missing;
    missing.kind = HostCall::Kind::Missing;
    missing.classPath = info.classPath_;
    missing.method = info.methodName_;
    missing.signature = info.signature_;
    auto fail = [&](const char* reason) {
        KLOG("java: static method %s.%s %s not found: %s", info.classPath_.c_str(),
             info.methodName_.c_str(), info.signature_.c_str(), reason);
        if (!currentVM.load()) recordOnStandIn(missing);
        tell(missing);
        return false;
    };
    if (!classPath || !methodName || !signature) return fail("no name given");

    if (!currentVM.load()) {
        if (!standInHas(info.classPath_, info.methodName_)) return fail("the host lacks it");
        // env stays null here, which is how the call functions know not to enter Java.
        info.found_ = true;
        return true;
    }

    JNIEnv* env = getEnv();
    if (!env) return fail("no Java environment");
    if (env->ExceptionCheck()) {
        // Left over from somebody else; JNI allows no lookup while it is pending.
        env->ExceptionClear();
        KLOG("java: cleared an exception left pending before looking up %s.%s", classPath,
             methodName);
    }
    // On a thread attached from native code FindClass uses the system class loader, so an
    // application's own class may be missing there though it is found on a thread that came from
    // Java.
    jclass found = env->FindClass(classPath);
    if (!found) {
        env->ExceptionClear();
        return fail("no such class");
    }
    jmethodID method = env->GetStaticMethodID(found, methodName, signature);
    if (!method) {
        env->ExceptionClear();
        // info does not own the class reference yet, so clear() would not release it.
        env->DeleteLocalRef(found);
        return fail("no such method");
    }
    info.env = env;
    info.classID = found;
    info.methodID = method;
    info.found_ = true;
    return true;
}

namespace {

// Checks the call against its signature, records it and tells the listener.
// False when the call must not be made.
bool announce(const JavaMethodInfo& info, std::vector<std::string> arguments, Returns returns) {
    // A failed lookup has already been reported as Missing, so nothing more is sent.
    if (!info.found()) return false;
    if (!fitsSignature(info.signature(), arguments.size(), returns)) {
        // Indexed by Returns, so the order must match the enum.
        static const char* const kinds[] = {"void", "object", "string"};
        KLOG("java: %s.%s %s not called: it does not take %zu string argument(s) returning %s",
             info.classPath().c_str(), info.methodName().c_str(), info.signature().c_str(),
             arguments.size(), kinds[static_cast<int>(returns)]);
        return false;
    }
    HostCall call;
    call.classPath = info.classPath();
    call.method = info.methodName();
    call.signature = info.signature();
    call.arguments = std::move(arguments);
    // Both are told before Java runs, so a call that later throws, or whose argument cannot be
    // made, has still been announced.
    if (!info.env) recordOnStandIn(call);
    tell(call);
    return true;
}

}  // namespace

void JavaBridge::callStaticVoidMethod(JavaMethodInfo& info) {
    // announce must come first in the condition: it does the recording even when env is null.
    if (!announce(info, {}, Returns::Void) || !info.env) return;
    info.env->CallStaticVoidMethod(info.classID, info.methodID);
    clearException(info.env, info);
}

void JavaBridge::callStaticVoidMethod(JavaMethodInfo& info, const std::string& argument) {
    if (!announce(info, {argument}, Returns::Void) || !info.env) return;
    jstring text = newJavaString(info.env, argument);
    if (!text) {
        KLOG("java: %s.%s not called: its argument could not be made", info.classPath().c_str(),
             info.methodName().c_str());
        return;
    }
    info.env->CallStaticVoidMethod(info.classID, info.methodID, text);
    clearException(info.env, info);
    // A native thread frees its local references only on detaching, so repeated calls would
    // otherwise pile them up.
    info.env->DeleteLocalRef(text);
}

void JavaBridge::callStaticObjectMethod(JavaMethodInfo& info) {
    if (!announce(info, {}, Returns::Object) || !info.env) return;
    jobject result = info.env->CallStaticObjectMethod(info.classID, info.methodID);
    clearException(info.env, info);
    if (result) info.env->DeleteLocalRef(result);
}

std::string JavaBridge::callStaticStringMethod(JavaMethodInfo& info) {
    if (!announce(info, {}, Returns::String)) return std::string();
    if (!info.env) return standInReturn(info.classPath(), info.methodName());
    jobject result = info.env->CallStaticObjectMethod(info.classID, info.methodID);
    // After an exception the result is undefined and must not be read or released.
    if (clearException(info.env, info)) return std::string();
    std::string text = jstringToString(info.env, static_cast<jstring>(result));
    if (result) info.env->DeleteLocalRef(result);
    return text;
}

// A null string, a failed read and an empty string all come back as empty.
std::string JavaBridge::jstringToString(JNIEnv* env, jstring text) {
    if (!env || !text) return std::string();
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<std::size_t>(length > 0 ? length : 0));
    // Copies UTF-16 units instead of asking JNI for UTF-8, because JNI's modified UTF-8 encodes
    // characters above U+FFFF as two surrogates of three bytes each.
    if (!units.empty()) env->GetStringRegion(text, 0, length, units.data());
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return std::string();
    }
    return Utf8::fromUtf16(std::u16string(units.begin(), units.end()));
}

// Returns a local reference the caller must delete, or null with no exception pending. Going
// through UTF-16 avoids NewStringUTF, which expects modified UTF-8.
jstring JavaBridge::newJavaString(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    const std::u16string utf16 = Utf8::toUtf16(text);
    const std::vector<jchar> units(utf16.begin(), utf16.end());
    jstring made = env->NewString(units.data(), static_cast<jsize>(units.size()));
    if (!made && env->ExceptionCheck()) env->ExceptionClear();
    return made;
}

// An empty listener turns the notifications off.
void JavaBridge::setListener(Listener newListener) {
    std::lock_guard<std::mutex> lock(listenerMutex);
    listener = std::move(newListener);
}

void setBridgeStandIn(BridgeStandIn* standIn) { currentStandIn = standIn; }

}  // namespace kestrel
