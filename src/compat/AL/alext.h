#pragma once
// The browser's OpenAL has no extension header. The backend looks up the
// device-pause extension by name; in the browser it is absent, and the
// backend falls back to suspending the context.
#include <AL/alc.h>

typedef void (*LPALCDEVICEPAUSESOFT)(ALCdevice* device);
typedef void (*LPALCDEVICERESUMESOFT)(ALCdevice* device);
