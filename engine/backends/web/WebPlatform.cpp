/*
 * Bridges three browser features to C++ through small JavaScript functions that report back as
 * integers or one heap string. Exceptions caught on the JavaScript side become 0, so callers see a
 * plain failure result. The wrappers turn those results into a bool or a SystemLanguage.
 */
#include "engine/backends/web/WebPlatform.h"

#include "engine/base/Log.h"

#include <emscripten.h>

#include <cstdlib>
#include <sstream>

namespace sb {

namespace {

EM_JS(int, BrowserOpen, (const char* address), {
    let url;
    try {
        // Without a base, a relative address such as "page.html" throws here and is refused like a
        // wrong scheme.
        url = new URL(UTF8ToString(address));
    } catch (e) {
        return 0;
    }
    // Checked again here, whatever the caller checked: nothing but the web's own schemes.
    if (url.protocol != 'http:' && url.protocol != 'https:')
        return 0;
    const opened = window.open(url.href, '_blank', 'noopener,noreferrer');
    return opened == null ? 2 : 1;
});

EM_JS(int, BrowserVibrate, (double milliseconds), {
    if (typeof navigator == 'undefined' || typeof navigator.vibrate != 'function')
        return 0;
    try {
        return navigator.vibrate(Math.round(milliseconds)) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// Returns malloc'd text that the caller must free, one tag per line: ["fr-CH", "en"] becomes
// "fr-CH\nen". An undefined navigator.language is filtered out, leaving an empty string.
EM_JS(char*, BrowserLanguages, (), {
    const list = (typeof navigator != 'undefined' && (navigator.languages || [navigator.language])) || [];
    const text = list.filter(function(l) { return typeof l == 'string'; }).join('\n');
    const size = lengthBytesUTF8(text) + 1;
    const ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    return ptr;
});

} // namespace

bool OpenUrlInBrowser(const std::string& url) {
    const int r = BrowserOpen(url.c_str());
    if (r == 0) {
        Log::Warning("Refused to open an address that is not http or https");
        return false;
    }
    // With noopener the browser answers null even when the tab opened.
    return true;
}

bool VibrateInBrowser(std::int64_t milliseconds) {
    return BrowserVibrate(static_cast<double>(milliseconds)) != 0;
}

SystemLanguage BrowserLanguage() {
    char* text = BrowserLanguages();
    std::istringstream in(text ? text : "");
    // The stream holds its own copy, so the buffer can go before the tags are read.
    std::free(text);
    std::string tag;
    while (std::getline(in, tag)) {
        const SystemLanguage language = LanguageFromLocaleName(tag);
        if (language != SystemLanguage::UNKNOWN)
            return language;
    }
    return SystemLanguage::UNKNOWN;
}

} // namespace sb
