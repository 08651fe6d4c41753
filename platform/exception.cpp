/*
 * Turns the exception being handled into text by rethrowing it into ordered catch clauses.
 */
#include "platform/exception.h"

namespace TD::platform {

std::string current_exception_text()
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return "internal error";
    try {
        std::rethrow_exception(current);
    } catch (const Exception& e) {
        // Exception must precede std::exception, its base, or the std::exception clause would
        // catch it first.
        return e.Message().toStdString();
    } catch (const std::exception& e) {
        return e.what();
    } catch (const char* s) {
        return s ? s : "";
    } catch (const std::string& s) {
        return s;
    } catch (...) {
        return "internal error";
    }
}

} // namespace TD::platform
