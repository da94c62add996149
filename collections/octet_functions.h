// joinOctet and cutOctet: new octets from the bytes of existing ones.
#pragma once

#include "plugin/member_object.h"

VORNEX_MEMBER_OBJECT(tTVPPluginMember_joinOctet, u"joinOctet", 2);
VORNEX_MEMBER_OBJECT(tTVPPluginMember_cutOctet, u"cutOctet", 3);
