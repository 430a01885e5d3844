// SPDX-License-Identifier: Apache-2.0
// The shipped Linux programs run on C libraries from glibc 2.17 on, though
// they are built against a newer one. The link (programs/CMakeLists.txt)
// passes every reference to a newer symbol, from our code and from the
// static C++ runtime and unwinder alike, to the __wrap_ function of the same
// name here, which calls the symbol's old version or stands in for a symbol
// that old C libraries lack. Before glibc 2.34 the thread and dl functions
// live in libpthread.so.0 and libdl.so.2, which the link therefore names.
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <pthread.h>
#include <signal.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>

// The old versions, under names of their own.
#define IRISFAN_OLD_VERSION(name, symbol_version) \
    __asm__(".symver " #name "_old, " #name "@" symbol_version)
IRISFAN_OLD_VERSION(__libc_start_main, "GLIBC_2.0");
IRISFAN_OLD_VERSION(pthread_create, "GLIBC_2.1");
IRISFAN_OLD_VERSION(pthread_join, "GLIBC_2.0");
IRISFAN_OLD_VERSION(pthread_detach, "GLIBC_2.0");
IRISFAN_OLD_VERSION(pthread_once, "GLIBC_2.0");
IRISFAN_OLD_VERSION(pthread_sigmask, "GLIBC_2.0");
IRISFAN_OLD_VERSION(__pthread_key_create, "GLIBC_2.0");
IRISFAN_OLD_VERSION(dlopen, "GLIBC_2.1");
IRISFAN_OLD_VERSION(dlsym, "GLIBC_2.0");
IRISFAN_OLD_VERSION(dlerror, "GLIBC_2.0");
IRISFAN_OLD_VERSION(dlclose, "GLIBC_2.0");
IRISFAN_OLD_VERSION(__xstat, "GLIBC_2.0");
IRISFAN_OLD_VERSION(__fxstat, "GLIBC_2.0");
IRISFAN_OLD_VERSION(__lxstat, "GLIBC_2.0");
IRISFAN_OLD_VERSION(__xstat64, "GLIBC_2.2");
IRISFAN_OLD_VERSION(__fxstat64, "GLIBC_2.2");
IRISFAN_OLD_VERSION(__lxstat64, "GLIBC_2.2");
IRISFAN_OLD_VERSION(fcntl, "GLIBC_2.0");
// The versions of 2.29 and 2.35 differ from these only in how they report
// a range error (errno without the old matherr hook): the same results.
IRISFAN_OLD_VERSION(exp, "GLIBC_2.0");
IRISFAN_OLD_VERSION(pow, "GLIBC_2.0");
IRISFAN_OLD_VERSION(hypot, "GLIBC_2.0");

// The stat structures' layout before 2.33, when stat was a call of __xstat.
constexpr int kStatVersion = 3;

extern "C" {

using MainFunction = int (*)(int, char**, char**);
using InitFunction = void (*)(int, char**, char**);
int __libc_start_main_old(MainFunction main, int argc, char** argv, InitFunction init,
                          void (*fini)(), void (*rtld_fini)(), void* stack_end);
int pthread_create_old(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
int pthread_join_old(pthread_t, void**);
int pthread_detach_old(pthread_t);
int pthread_once_old(pthread_once_t*, void (*)());
int pthread_sigmask_old(int, const sigset_t*, sigset_t*);
int __pthread_key_create_old(pthread_key_t*, void (*)(void*));
void* dlopen_old(const char*, int);
void* dlsym_old(void*, const char*);
char* dlerror_old();
int dlclose_old(void*);
int __xstat_old(int, const char*, struct stat*);
int __fxstat_old(int, int, struct stat*);
int __lxstat_old(int, const char*, struct stat*);
int __xstat64_old(int, const char*, struct stat64*);
int __fxstat64_old(int, int, struct stat64*);
int __lxstat64_old(int, const char*, struct stat64*);
int fcntl_old(int, int, ...);
double exp_old(double);
double pow_old(double, double);
double hypot_old(double, double);

// --- Start-up. Since 2.34 the start code passes no initialiser and the C
// library runs the program's constructors itself; the old entry point runs
// the one it is given, so it is given what the old start code passed: the
// constructors of the program's own init section and array.
void _init();
extern InitFunction __init_array_start[];
extern InitFunction __init_array_end[];

static void run_constructors(int argc, char** argv, char** environment) {
    _init();
    for (InitFunction* constructor = __init_array_start; constructor != __init_array_end;
         ++constructor) {
        (*constructor)(argc, argv, environment);
    }
}

int __wrap___libc_start_main(MainFunction main, int argc, char** argv, InitFunction, void (*fini)(),
                             void (*rtld_fini)(), void* stack_end) {
    return __libc_start_main_old(main, argc, argv, run_constructors, fini, rtld_fini, stack_end);
}

// --- Threads and the dynamic loader: the same functions, older versions.
int __wrap_pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                          void* (*start)(void*), void* argument) {
    return pthread_create_old(thread, attributes, start, argument);
}
int __wrap_pthread_join(pthread_t thread, void** result) {
    return pthread_join_old(thread, result);
}
int __wrap_pthread_detach(pthread_t thread) {
    return pthread_detach_old(thread);
}
int __wrap_pthread_once(pthread_once_t* once, void (*function)()) {
    return pthread_once_old(once, function);
}
int __wrap_pthread_sigmask(int how, const sigset_t* set, sigset_t* previous) {
    return pthread_sigmask_old(how, set, previous);
}
int __wrap___pthread_key_create(pthread_key_t* key, void (*destructor)(void*)) {
    return __pthread_key_create_old(key, destructor);
}
void* __wrap_dlopen(const char* file, int mode) {
    return dlopen_old(file, mode);
}
void* __wrap_dlsym(void* handle, const char* name) {
    return dlsym_old(handle, name);
}
char* __wrap_dlerror() {
    return dlerror_old();
}
int __wrap_dlclose(void* handle) {
    return dlclose_old(handle);
}

// --- File status, through the calls the old headers made.
int __wrap_stat(const char* path, struct stat* status) {
    return __xstat_old(kStatVersion, path, status);
}
int __wrap_fstat(int descriptor, struct stat* status) {
    return __fxstat_old(kStatVersion, descriptor, status);
}
int __wrap_lstat(const char* path, struct stat* status) {
    return __lxstat_old(kStatVersion, path, status);
}
int __wrap_stat64(const char* path, struct stat64* status) {
    return __xstat64_old(kStatVersion, path, status);
}
int __wrap_fstat64(int descriptor, struct stat64* status) {
    return __fxstat64_old(kStatVersion, descriptor, status);
}
int __wrap_lstat64(const char* path, struct stat64* status) {
    return __lxstat64_old(kStatVersion, path, status);
}

// Every command takes one argument at most; the programs lock nothing, where
// the version of 2.28 differs.
int __wrap_fcntl(int descriptor, int command, ...) {
    va_list arguments;
    va_start(arguments, command);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    return fcntl_old(descriptor, command, argument);
}

// --- Mathematics.
double __wrap_exp(double x) {
    return exp_old(x);
}
double __wrap_pow(double x, double y) {
    return pow_old(x, y);
}
double __wrap_hypot(double x, double y) {
    return hypot_old(x, y);
}

// --- What old C libraries lack.

// The C++ runtime skips its atomic operations while this says the process
// has one thread. Never saying so is always right, only slower.
char __wrap___libc_single_threaded = 0;

// The kernel's random bytes, as getrandom (2.25) takes them: the sources of
// std::random_device, which the programs do not use but the C++ runtime
// links in.
static bool kernel_random_bytes(void* buffer, size_t size) {
    char* bytes = static_cast<char*>(buffer);
    while (size > 0) {
        const long got = syscall(SYS_getrandom, bytes, size, 0);
        if (got < 0 && errno != EINTR) {
            return false;
        }
        if (got > 0) {
            bytes += got;
            size -= static_cast<size_t>(got);
        }
    }
    return true;
}

uint32_t __wrap_arc4random() {
    uint32_t value;
    if (!kernel_random_bytes(&value, sizeof value)) {
        abort();  // arc4random cannot fail; nor can this, but by ending.
    }
    return value;
}

int __wrap_getentropy(void* buffer, size_t size) {
    if (size > 256) {
        errno = EIO;
        return -1;
    }
    return kernel_random_bytes(buffer, size) ? 0 : -1;
}

// The unwinder finds the exception tables of the object holding a code
// address through _dl_find_object, new in 2.35. This finds them as the
// unwinder did before: the loaded object whose segment holds the address,
// its PT_GNU_EH_FRAME segment, and (i386) its GOT as the base of data-relative
// entries, which the loader has already relocated in the dynamic section.
struct FindRequest {
    uintptr_t address;
    dl_find_object* result;
};

static int find_in_object(dl_phdr_info* object, size_t, void* data) {
    FindRequest* request = static_cast<FindRequest*>(data);
    const ElfW(Phdr)* eh_frame = nullptr;
    const ElfW(Phdr)* dynamic = nullptr;
    bool holds_address = false;
    uintptr_t start = UINTPTR_MAX, end = 0;
    for (int k = 0; k < object->dlpi_phnum; ++k) {
        const ElfW(Phdr)& segment = object->dlpi_phdr[k];
        const uintptr_t first = object->dlpi_addr + segment.p_vaddr;
        if (segment.p_type == PT_LOAD) {
            holds_address = holds_address || (request->address >= first &&
                                              request->address < first + segment.p_memsz);
            start = first < start ? first : start;
            end = first + segment.p_memsz > end ? first + segment.p_memsz : end;
        } else if (segment.p_type == PT_GNU_EH_FRAME) {
            eh_frame = &segment;
        } else if (segment.p_type == PT_DYNAMIC) {
            dynamic = &segment;
        }
    }
    if (!holds_address) {
        return 0;
    }
    *request->result = dl_find_object{};
    request->result->dlfo_map_start = reinterpret_cast<void*>(start);
    request->result->dlfo_map_end = reinterpret_cast<void*>(end);
    if (eh_frame != nullptr) {
        request->result->dlfo_eh_frame =
            reinterpret_cast<void*>(object->dlpi_addr + eh_frame->p_vaddr);
    }
#if DLFO_STRUCT_HAS_EH_DBASE
    if (dynamic != nullptr) {
        for (const ElfW(Dyn)* entry =
                 reinterpret_cast<const ElfW(Dyn)*>(object->dlpi_addr + dynamic->p_vaddr);
             entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_PLTGOT) {
                request->result->dlfo_eh_dbase = reinterpret_cast<void*>(entry->d_un.d_ptr);
                break;
            }
        }
    }
#endif
    return 1;
}

int __wrap__dl_find_object(void* address, dl_find_object* result) {
    FindRequest request = {reinterpret_cast<uintptr_t>(address), result};
    return dl_iterate_phdr(find_in_object, &request) != 0 ? 0 : -1;
}

}  // extern "C"
