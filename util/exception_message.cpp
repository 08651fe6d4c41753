#include "util/exception_message.h"

#include <exception>

#include "platform/exception.h"

namespace TD::util {

std::string& append_exception_message(std::string& text)
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return text += "internal error";
    try {
        std::rethrow_exception(current);
    } catch (const platform::Exception& e) {
        text += e.Message().toStdString();
    } catch (const std::exception& e) {
        text += e.what();
    } catch (const char* s) {
        if (s)
            text += s;
    } catch (const std::string& s) {
        text += s;
    } catch (...) {
        text += "internal error";
    }
    return text;
}

} // namespace TD::util
