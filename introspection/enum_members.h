// enumMembers(object, callback): the host's member enumeration with a script callback.
#pragma once

#include "plugin/member_object.h"

VORNEX_MEMBER_OBJECT(tTVPPluginMember_enumMembers, u"enumMembers", 2);
