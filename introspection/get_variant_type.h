// getVariantType(value): the name of the value's kind.
#pragma once

#include "plugin/member_object.h"

VORNEX_MEMBER_OBJECT(tTVPPluginMember_getVariantType, u"getVariantType", 0);
