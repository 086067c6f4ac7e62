#pragma once

#include <dlfcn.h>
#include <jni.h>

#include <cstdio>
#include <string>
#include <vector>

// The one Java VM of a test program, made in main(). libjvm is loaded at run
// time so that nothing links it; JNI use is checked and the VM leaves the
// process's signals alone. Nothing, with a line on stderr, when it cannot be
// made.
inline JavaVM* createTestJvm(const char* library, std::vector<std::string> options, JNIEnv** env) {
    void* jvm = dlopen(library, RTLD_NOW | RTLD_GLOBAL);
    if (!jvm) {
        std::fprintf(stderr, "cannot load %s: %s\n", library, dlerror());
        return nullptr;
    }
    using CreateVM = jint (*)(JavaVM**, void**, void*);
    auto create = reinterpret_cast<CreateVM>(dlsym(jvm, "JNI_CreateJavaVM"));
    if (!create) {
        std::fprintf(stderr, "no JNI_CreateJavaVM in %s\n", library);
        return nullptr;
    }
    options.push_back("-Xcheck:jni");
    options.push_back("-Xrs");
    std::vector<JavaVMOption> list;
    for (std::string& option : options) list.push_back({option.data(), nullptr});
    JavaVMInitArgs arguments{};
    arguments.version = JNI_VERSION_1_8;
    arguments.nOptions = static_cast<jint>(list.size());
    arguments.options = list.data();
    arguments.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    if (create(&vm, reinterpret_cast<void**>(env), &arguments) != JNI_OK) {
        std::fprintf(stderr, "JNI_CreateJavaVM failed\n");
        return nullptr;
    }
    return vm;
}
