// getVariantType(value): the name of the value's kind.
#pragma once

#include "plugin/dispatch.h"

class tTVPPluginMember_getVariantType : public tTJSDispatch {
 public:
  tjs_error invokeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, tTJSVariant* result,
                         tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) override;
};
