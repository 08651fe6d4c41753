#pragma once
// The whole grammar rule library: results, leaf rules, composites, actions,
// builders and number rules. Everything lives in TD::util.
#include "grammar/actions.h"
#include "grammar/builders.h"
#include "grammar/composite_rules.h"
#include "grammar/leaf_rules.h"
#include "grammar/match.h"
#include "grammar/number_rules.h"
#include "grammar/quoted_string_rule.h"
#include "grammar/skip_past_rule.h"
