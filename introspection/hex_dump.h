// Debug.hexDump(data, mode): the host's byte listing of an octet or of a converted string.
#pragma once

#include "plugin/member_object.h"

VORNEX_MEMBER_OBJECT(tTVPPluginMember_Debug_hexDump, u"Debug.hexDump", 1);
