// Debug.hexDump(data, mode): the host's byte listing of an octet or of a converted string.
#pragma once

#include "plugin/dispatch.h"

class tTVPPluginMember_Debug_hexDump : public tTJSDispatch {
 public:
  tjs_error invokeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, tTJSVariant* result,
                         tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) override;
};
