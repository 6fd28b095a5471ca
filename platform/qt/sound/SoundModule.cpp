// SPDX-License-Identifier: MIT
#include "platform/qt/sound/SoundModule.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <string>

// Defined where the sound code is linked into the process itself; null in the program.
extern "C" __attribute__((weak)) platform::SoundBackend* pelmar_clock_sound_backend();

namespace platform::qt {
namespace {

using Factory = SoundBackend* (*)();

constexpr const char* kModule = "pelmar-clock-sound.so";

struct Loaded {
    Factory factory = nullptr;
    std::string error;
};

// Only the program's own folders are searched: the build folder keeps the module beside the
// program, an installed tree in its libexec folder.
Loaded load() {
    const QString programDir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    Loaded loaded;
    for (const QString& dir : {programDir, programDir + QStringLiteral("/" PELMAR_SOUND_MODULE_FROM_BIN)}) {
        const QString path = dir + QLatin1Char('/') + QLatin1String(kModule);
        if (!QFileInfo::exists(path))
            continue;
        // The module stays loaded for the rest of the process.
        void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            loaded.error = dlerror();
            return loaded;
        }
        loaded.factory = reinterpret_cast<Factory>(dlsym(handle, "pelmar_clock_sound_backend"));
        if (!loaded.factory)
            loaded.error = path.toStdString() + ": no sound backend in it";
        return loaded;
    }
    loaded.error = std::string(kModule) + " is not beside the program nor in " PELMAR_SOUND_MODULE_FROM_BIN;
    return loaded;
}

const Loaded& module() {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = load(); });
    return loaded;
}

} // namespace

std::unique_ptr<SoundBackend> makeSoundBackend() {
    if (pelmar_clock_sound_backend)
        return std::unique_ptr<SoundBackend>(pelmar_clock_sound_backend());
    if (const Loaded& loaded = module(); loaded.factory)
        return std::unique_ptr<SoundBackend>(loaded.factory());
    std::fprintf(stderr, "pelmar-clock: no sound: %s\n", module().error.c_str());
    return std::make_unique<NullSoundBackend>();
}

void preloadSoundModule() {
    if (!pelmar_clock_sound_backend)
        module();
}

} // namespace platform::qt
