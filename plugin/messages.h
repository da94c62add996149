// Error texts shared by several script functions; single-use texts stay with their function.
#pragma once

#include "abi/tjs_types.h"

namespace vornex::message {

// Function name used by helpers called without one.
inline constexpr const tjs_char* kAnonymousFunc = u"AnonymousFunc";

// In the argument texts %1 takes the argument's position; a %2, where present, takes a second
// value such as a class name or a range condition, filled through raiseFormatted.
inline constexpr const tjs_char* kArgumentMissing = u"第%1引数に何も指定されていないか、voidが指定されました。";
inline constexpr const tjs_char* kObjectExpected = u"第%1引数にはオブジェクトを指定してください。";
inline constexpr const tjs_char* kStringExpected = u"第%1引数には文字列を指定してください。";
inline constexpr const tjs_char* kOctetExpected = u"第%1引数にはオクテット列を指定してください。";
inline constexpr const tjs_char* kStringOrOctetExpected = u"第%1引数には文字列かオクテット列を指定してください。";
inline constexpr const tjs_char* kInvalidValue = u"第%1引数に不正な値が指定されました。";
inline constexpr const tjs_char* kInstanceExpected = u"第%1引数には%2クラスのインスタンスを指定してください。";
inline constexpr const tjs_char* kRealSatisfying = u"第%1引数には%2となる実数を指定してください。";
inline constexpr const tjs_char* kRealAbove = u"第%1引数には%2より大きいの実数を指定してください。";
inline constexpr const tjs_char* kRealWithin = u"第%1引数には%2の実数を指定してください。";
// %1 takes the function name; the next text adds the failing array index as %2.
inline constexpr const tjs_char* kFunctionFailed = u"関数%1()の実行に失敗しました。";
inline constexpr const tjs_char* kFunctionFailedAtIndex = u"関数%1()の実行に失敗しました。配列インデックス=%2。";
inline constexpr const tjs_char* kNativeFunctionFailed = u"ネイティブ関数%1()の実行に失敗しました。";
// %1[%2] names the property whose read failed.
inline constexpr const tjs_char* kPropertyReadFailed = u"プロパティ%1[%2]の取得に失敗しました。";
// Shows the two values P1 and P2 on separate lines.
inline constexpr const tjs_char* kBug = u"バグです。\nP1=%1\nP2=%2";
// These last two texts have no placeholder, so they need no formatting before raisePluginError.
inline constexpr const tjs_char* kInvalidOctetMode = u"無効なオクテット変換モードが指定されました。";
inline constexpr const tjs_char* kNarrowConversionFailed = u"ナロー文字列への変換に失敗しました。";

}  // namespace vornex::message
