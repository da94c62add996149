// enumMembers(object, callback): the host's member enumeration with a script callback.
#pragma once

#include "plugin/dispatch.h"

class tTVPPluginMember_enumMembers : public tTJSDispatch {
 public:
  tjs_error invokeMember(tjs_uint32 flag, const tjs_char* membername, tjs_uint32* hint, tTJSVariant* result,
                         tjs_int numparams, tTJSVariant** param, iTJSDispatch2* objthis) override;
};
