#include "kestrel/JavaBridge.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>

#include "BridgeStandIn.h"
#include "kestrel/Log.h"

namespace kestrel {

// --- Shared state -------------------------------------------------------------------

namespace {

std::atomic<JavaVM*> currentVM{nullptr};

std::mutex listenerMutex;
JavaBridge::Listener listener;

void tell(const HostCall& call) {
    JavaBridge::Listener copy;
    {
        std::lock_guard<std::mutex> lock(listenerMutex);
        copy = listener;
    }
    if (copy) copy(call);
}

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

bool fitsSignature(const std::string& signature, std::size_t argumentCount, Returns returns) {
    if (signature.empty() || signature[0] != '(') return false;
    const std::size_t close = signature.find(')');
    if (close == std::string::npos) return false;
    const std::string parameters = signature.substr(1, close - 1);
    const std::string result = signature.substr(close + 1);
    const std::string stringType = kStringType;
    std::size_t count = 0;
    for (std::size_t at = 0; at < parameters.size(); at += stringType.size(), ++count)
        if (parameters.compare(at, stringType.size(), stringType) != 0) return false;
    if (count != argumentCount) return false;
    switch (returns) {
        case Returns::Void:
            return result == "V";
        case Returns::Object:
            return result.size() >= 2 &&
                   ((result.front() == 'L' && result.back() == ';') || result.front() == '[');
        case Returns::String:
            return result == stringType;
    }
    return false;
}

// --- UTF-8 and UTF-16 ---------------------------------------------------------------

void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string utf16ToUtf8(const std::vector<jchar>& units) {
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

// Each ill-formed sequence becomes one U+FFFD: a truncated sequence is
// replaced as a whole, a stray byte on its own.
std::vector<jchar> utf8ToUtf16(const std::string& text) {
    std::vector<jchar> out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        std::size_t needed = 0;
        std::uint32_t code = lead;
        // The second byte's range excludes overlong forms, surrogates and
        // code points past U+10FFFF.
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            needed = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            needed = 2;
            code = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            needed = 3;
            code = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else if (lead >= 0x80) {
            code = 0xFFFD;
        }
        std::size_t taken = 1;
        while (taken <= needed && i + taken < size) {
            const unsigned char next = bytes[i + taken];
            const bool fits = taken == 1 ? (next >= low && next <= high) : (next & 0xC0) == 0x80;
            if (!fits) break;
            code = (code << 6) | (next & 0x3F);
            ++taken;
        }
        if (taken <= needed) code = 0xFFFD;
        if (code >= 0x10000) {
            out.push_back(static_cast<jchar>(0xD800 + ((code - 0x10000) >> 10)));
            out.push_back(static_cast<jchar>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<jchar>(code));
        }
        i += taken;
    }
    return out;
}

// Clears a Java exception a call left behind; JNI allows nothing else while
// one is pending.
bool clearException(JNIEnv* env, const JavaMethodInfo& info) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    KLOG("java: %s.%s %s threw; exception cleared", info.classPath().c_str(),
         info.methodName().c_str(), info.signature().c_str());
    return true;
}

}  // namespace

// --- JavaMethodInfo -----------------------------------------------------------------

JavaMethodInfo::~JavaMethodInfo() { clear(); }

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
    other.env = nullptr;
    other.classID = nullptr;
    other.methodID = nullptr;
    other.found_ = false;
    return *this;
}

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
    attachment.vm = vm;
    return attached;
}

bool JavaBridge::getStaticMethodInfo(JavaMethodInfo& info, const char* classPath,
                                     const char* methodName, const char* signature) {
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
    jclass found = env->FindClass(classPath);
    if (!found) {
        env->ExceptionClear();
        return fail("no such class");
    }
    jmethodID method = env->GetStaticMethodID(found, methodName, signature);
    if (!method) {
        env->ExceptionClear();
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
    if (!info.found()) return false;
    if (!fitsSignature(info.signature(), arguments.size(), returns)) {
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
    if (!info.env) recordOnStandIn(call);
    tell(call);
    return true;
}

}  // namespace

void JavaBridge::callStaticVoidMethod(JavaMethodInfo& info) {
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
    if (clearException(info.env, info)) return std::string();
    std::string text = jstringToString(info.env, static_cast<jstring>(result));
    if (result) info.env->DeleteLocalRef(result);
    return text;
}

std::string JavaBridge::jstringToString(JNIEnv* env, jstring text) {
    if (!env || !text) return std::string();
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<std::size_t>(length > 0 ? length : 0));
    if (!units.empty()) env->GetStringRegion(text, 0, length, units.data());
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return std::string();
    }
    return utf16ToUtf8(units);
}

jstring JavaBridge::newJavaString(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    const std::vector<jchar> units = utf8ToUtf16(text);
    jstring made = env->NewString(units.data(), static_cast<jsize>(units.size()));
    if (!made && env->ExceptionCheck()) env->ExceptionClear();
    return made;
}

void JavaBridge::setListener(Listener newListener) {
    std::lock_guard<std::mutex> lock(listenerMutex);
    listener = std::move(newListener);
}

void setBridgeStandIn(BridgeStandIn* standIn) { currentStandIn = standIn; }

}  // namespace kestrel
