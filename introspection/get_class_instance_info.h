// getClassInstanceInfo(object): a new array of the class-instance names the object reports.
#pragma once

#include "plugin/member_object.h"

VORNEX_MEMBER_OBJECT(tTVPPluginMember_getClassInstanceInfo, u"getClassInstanceInfo", 1);
