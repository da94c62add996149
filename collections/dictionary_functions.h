// Keys, values and one-line dumps of dictionaries; default members of the Dictionary class.
#pragma once

#include "plugin/member_object.h"

// The functions take the dictionary as their one argument, while the Dictionary methods read it
// from `this` and so need none.
VORNEX_MEMBER_OBJECT(tTVPPluginMember_dictionaryKeys, u"dictionaryKeys", 1);
VORNEX_MEMBER_OBJECT(tTVPPluginMember_dictionaryValues, u"dictionaryValues", 1);
VORNEX_MEMBER_OBJECT(tTVPPluginMember_Dictionary_keys, u"Dictionary.keys", 0);
VORNEX_MEMBER_OBJECT(tTVPPluginMember_Dictionary_values, u"Dictionary.values", 0);
// dump needs its two separators, and dictionaryDump needs the dictionary before them, hence three.
VORNEX_MEMBER_OBJECT(tTVPPluginMember_Dictionary_dump, u"Dictionary.dump", 2);
VORNEX_MEMBER_OBJECT(tTVPPluginMember_dictionaryDump, u"dictionaryDump", 3);
VORNEX_MEMBER_OBJECT(tTVPPluginMember_Dictionary_addDefault, u"Dictionary.addDefault", 2);
VORNEX_MEMBER_OBJECT(tTVPPluginMember_Dictionary_deleteDefault, u"Dictionary.deleteDefault", 1);
