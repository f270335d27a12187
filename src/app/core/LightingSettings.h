#pragma once

// The lighting setting lives with the device classes, which preview it.
#include "device/LightingSettings.h"
