// Array.shuffle, Array.map, Array.grep, Array.unique, Array.aggregate: methods on script arrays.
#pragma once

#include "plugin/member_object.h"

VORNEX_MEMBER_OBJECT(tTVPPluginMember_Array_shuffle, u"Array.shuffle", 0);
VORNEX_MEMBER_OBJECT(tTVPPluginMember_Array_map, u"Array.map", 1);
VORNEX_MEMBER_OBJECT(tTVPPluginMember_Array_grep, u"Array.grep", 1);
VORNEX_MEMBER_OBJECT(tTVPPluginMember_Array_unique, u"Array.unique", 0);
VORNEX_MEMBER_OBJECT(tTVPPluginMember_Array_aggregate, u"Array.aggregate", 3);
