// The details an error line may add after "ERR<code>: <message>", in the
// evaluator's language; private to language/ and its tests.
#pragma once

#include <string>
#include <string_view>

#include "language/language.h"

// The built-in, or the way of writing it, that a name not known to Tarvix
// usually means in other calculators and languages (sqrt -> SQR); null when
// there is none.
const char* suggested_spelling(std::string_view name);

// "sqrt (SQRのことですか?)" / "sqrt (did you mean SQR?)", or the bare name.
std::string unknown_name_detail(std::string_view name, message_language language);

// Where a syntax error is: "3文字目" / "column 3" for a column counted from
// 1, "行末" / "end of line" past the last character. At the second "*" of
// "**", a hint follows that the power is written "^".
std::string syntax_error_detail(int column, bool at_end, bool at_double_star,
                                message_language language);

// How many arguments a built-in takes: "ROUNDの引数は2個" / "ROUND takes 2",
// "PIは引数をとらない" / "PI takes none"; the bare name of one not built in.
std::string argument_count_detail(std::string_view name, message_language language);

// "入れ子が深すぎる" / "nested too deeply": a syntax error that is no fault
// at any column.
std::string nested_too_deeply_detail(message_language language);
