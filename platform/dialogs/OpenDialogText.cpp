/*
 * Turns the open dialog's settings and failure codes into the strings the system dialog takes or
 * shows. Each function stands alone and keeps no state.
 */
#include "platform/dialogs/OpenDialogText.h"

#include <cstdio>

std::string DialogFilterText(const std::string& filter) {
    if (filter.empty())
        return {};
    std::string result = filter;
    for (char& c : result)
        if (c == '|')
            c = '\0';
    // The first NUL ends the last pattern and the second ends the list, so "Text|*.txt" becomes
    // "Text\0*.txt\0\0".
    result.append(2, '\0');
    return result;
}

std::string DialogDefaultExtension(const std::string& defaultExt) {
    if (defaultExt.starts_with("*."))
        return defaultExt.substr(2);
    if (defaultExt.starts_with('.'))
        return defaultExt.substr(1);
    return defaultExt;
}

std::string OpenDialogFailureText(unsigned long code) {
    switch (code) {
    case 0x3003: // FNERR_BUFFERTOOSMALL
        return "Der eingegebene Dateiname ist zu lang.";
    case 0x3002: // FNERR_INVALIDFILENAME
        return "Der eingegebene Dateiname ist ungültig.";
    default: {
        char text[96];
        std::snprintf(text, sizeof text,
                      "Der Dialog zum Öffnen einer Datei ist fehlgeschlagen (Fehler 0x%04lX).",
                      code);
        return text;
    }
    }
}
