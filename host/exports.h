// The host's function exporter: answers plug-in queries from the one signature table.
#pragma once

#include "abi/exporter.h"

namespace host {

iTVPFunctionExporter& functionExporter();
// The address exported under `signature`, or null.
void* findExportedFunction(const char* signature);

}  // namespace host
