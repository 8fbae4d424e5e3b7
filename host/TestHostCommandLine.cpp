/*
 * Turns the test host's argument list into a TestHostCommandLine: file paths, image conversion
 * flags and the TestHostOptions record that is later copied into the host. Parse walks the
 * arguments once and matches each option by its exact name. Options that take a value consume the
 * next argument through the value and number lambdas, and number checks its range with ToInt.
 * Other arguments are collected as positionals. After the loop Parse checks options that conflict
 * with each other and turns the positionals into plug-in, input and output. Fields are written as
 * each option is read, so a failed parse can leave earlier options already set.
 */
#include "TestHostCommandLine.h"

#include "DescriptorFile.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace {

// Stores a whole decimal string in n only if it lies within [nMin, nMax]. Trailing characters fail
// because pEnd stops short of the terminator ("12x" stops at 'x'), and overflow fails through
// errno. Leading whitespace or a sign is accepted, as strtoll allows. On any failure n is left
// unchanged.
bool ToInt(const std::string& str, int64_t nMin, int64_t nMax, int64_t& n)
{
    // Without this check strtoll would take "" as 0 with pEnd at the terminator, so an empty value
    // would pass as zero.
    if (str.empty())
        return false;
    // strtoll sets errno only on failure, so a value left over from an earlier call would reject a
    // good number.
    errno = 0;
    char* pEnd = nullptr;
    long long v = std::strtoll(str.c_str(), &pEnd, 10);
    if (errno || *pEnd || v < nMin || v > nMax)
        return false;
    n = v;
    return true;
}

// Applies one --suite argument NAME:VARIANT to the SuiteVariant that NAME selects. The
// comma-separated settings are applied in order, so a later one overrides an earlier one; for
// example "handle:version=2,null=3" sets handle.nVersion to 2 and handle.nNullProc to 3. Parsing
// stops at the first bad setting, and settings before it stay applied.
bool ParseSuite(const std::string& strArg, TestHostOptions& options, std::string& strError)
{
    size_t nColon = strArg.find(':');
    std::string strName = strArg.substr(0, nColon);
    SuiteVariant* pVariant = strName == "buffer"       ? &options.buffer
                             : strName == "handle"     ? &options.handle
                             : strName == "read"       ? &options.readDescriptor
                             : strName == "write"      ? &options.writeDescriptor
                             : strName == "descriptor" ? &options.descriptorParameters
                                                       : nullptr;
    // A name without a colon, such as "buffer", still finds its variant because substr takes the
    // whole string, so npos needs this separate test.
    if (!pVariant || nColon == std::string::npos) {
        strError = "--suite wants buffer|handle|read|write|descriptor:VARIANT, not " + strArg;
        return false;
    }
    std::stringstream specs(strArg.substr(nColon + 1));
    std::string strSpec;
    // An empty variant such as "buffer:" yields no settings and succeeds without changing
    // anything. An empty setting, as in "buffer:,absent", fails below.
    while (std::getline(specs, strSpec, ',')) {
        int64_t n = 0;
        size_t nEq = strSpec.find('=');
        std::string strKey = strSpec.substr(0, nEq);
        std::string strValue = nEq == std::string::npos ? "" : strSpec.substr(nEq + 1);
        // "absent" must be the whole setting, so "absent=1" is rejected. A key without '=' leaves
        // strValue empty, ToInt fails, and a bare "version" is rejected too.
        if (strSpec == "absent")
            pVariant->fOffered = false;
        else if (strKey == "version" && ToInt(strValue, -32768, 32767, n))
            pVariant->nVersion = int32_t(n);
        else if (strKey == "count" && ToInt(strValue, 0, 65535, n))
            pVariant->nCount = int32_t(n);
        else if (strKey == "null" && ToInt(strValue, 1, 18, n))
            pVariant->nNullProc = int32_t(n);
        else {
            strError = "bad suite setting " + strSpec;
            return false;
        }
    }
    return true;
}

// LEFT,TOP,RIGHT,BOTTOM: a rectangle that holds at least one pixel.
bool ParseRect(const std::string& str, Rect& rc)
{
    std::stringstream parts(str);
    std::string strPart;
    int64_t an[4] = {};
    int nPart = 0;
    while (std::getline(parts, strPart, ',')) {
        // The count is tested before an[nPart] is written, so a fifth part fails instead of
        // writing past the array.
        if (nPart >= 4 || !ToInt(strPart, 0, INT16_MAX, an[nPart]))
            return false;
        ++nPart;
    }
    // Exactly four parts are needed, with right beyond left and bottom beyond top. "0,0,1,1" is
    // the smallest accepted rectangle: one pixel.
    if (nPart != 4 || an[2] <= an[0] || an[3] <= an[1])
        return false;
    // The parts arrive as LEFT,TOP,RIGHT,BOTTOM, but Rect is built from TOP, LEFT, BOTTOM, RIGHT,
    // so the indices are swapped in pairs.
    rc = Rect{int16_t(an[1]), int16_t(an[0]), int16_t(an[3]), int16_t(an[2])};
    return true;
}

}  // namespace

// The same text is printed for --help and after every parse error, so it must match the options
// Parse accepts.
std::string TestHostCommandLine::Usage()
{
    return "Usage: TestHost <plugin.8bf> <in.png> <out.png> [options]\n"
           "       TestHost <plugin.8bf> --about\n"
           "Runs a filter plug-in on a PNG image as a host would: Parameters, Prepare,\n"
           "Start (Continue while it requests data), Finish; prints each status and what\n"
           "the run left behind, and writes the result as a PNG of the input's depth.\n"
           "\n"
           "Image:\n"
           "  --depth 8|16            convert the image (default: the file's depth)\n"
           "  --grey, --rgb           convert the colour model\n"
           "  --alpha                 add an opaque transparency plane if the file has none\n"
           "  --no-alpha              drop the file's transparency plane\n"
           "  --extra-planes N        add N planes after colour and transparency\n"
           "  --mask FILE             selection (grey PNG of the image's size)\n"
           "  --rect L,T,R,B          a rectangular selection without a mask: columns L to\n"
           "                          R-1, rows T to B-1 (cut to the image); not with --mask\n"
           "  --layout layer|flat|legacy  plane counts of a layer (default), of a flat\n"
           "                          image, or none at all as from an old host\n"
           "  --pad N                 add N bytes to every row handed to the plug-in\n"
           "  --image-mode N          report image mode N instead of the image's\n"
           "  --depth-field N         report depth N instead of the image's\n"
           "Scripting:\n"
           "  --record FILE           write the parameters the plug-in hands back\n"
           "  --replay FILE           hand the plug-in these recorded parameters\n"
           "  --break-item KEY:TYPE   hand the replayed item KEY with type TYPE (any code)\n"
           "  --break-item KEY:truncated  hand it with its value cut short, as a\n"
           "                          damaged action would; both repeatable\n"
           "  --silent                replay without a dialog (play info 2)\n"
           "  --play-info N           play info as given (1 shows the dialog)\n"
           "Host procedures and suites:\n"
           "  --abort-after N         the abort test answers yes after N calls\n"
           "  --no-progress, --no-abort-proc, --no-advance-state, --no-color-services,\n"
           "  --no-platform-data      leave that procedure or field out\n"
           "  --no-buffer-suite, --no-handle-suite, --no-descriptors\n"
           "                          leave that suite out\n"
           "  --suite NAME:VARIANT    NAME buffer|handle|read|write|descriptor; VARIANT a\n"
           "                          comma list of absent, version=N, count=N, null=I\n"
           "                          (I: 1-based procedure position)\n"
           "  --refuse-buffers-after N  grant N buffers, refuse the rest\n"
           "  --fail-locks-after N    N buffer locks succeed, later ones fail\n"
           "  --buffer-space BYTES    bytes the plug-in may hold at once, in buffers and in\n"
           "                          the image data it requested (default: what this\n"
           "                          process can hold beside the image and its result)\n"
           "  --color R,G,B           the colour the colour picker returns (0..255)\n"
           "  --color-cancel          the colour picker is cancelled\n"
           "Run:\n"
           "  --no-parameters         skip the Parameters selector\n"
           "  --repeat N              run the filter N times in one load\n"
           "  --about                 call the About selector only\n"
           "  --help                  this text\n"
           "Exit code: 0 success, 1 a selector failed, 2 memory or tokens left behind or\n"
           "the host's services misused, 3 bad arguments or files, or an image too large\n"
           "to hold.\n";
}

// Options may appear in any order and may be mixed with positionals. A repeated option overrides
// the earlier one, except --break-item, which accumulates. Only arguments starting with "--" are
// taken as options, apart from -h. A lone "-" or "-x" becomes a positional.
bool TestHostCommandLine::Parse(const std::vector<std::string>& lstArgs, std::string& strError)
{
    std::vector<std::string> lstPositional;
    for (size_t i = 0; i < lstArgs.size(); ++i) {
        const std::string& strArg = lstArgs[i];
        // Takes i by reference and advances it, so the value is consumed and is not read again as
        // an option. A value that looks like an option is still taken: in "--mask --rgb", the mask
        // file is named "--rgb".
        auto value = [&](std::string& str) {
            if (i + 1 >= lstArgs.size()) {
                strError = strArg + " wants a value";
                return false;
            }
            str = lstArgs[++i];
            return true;
        };
        // On a range failure the message names the option and its limits, for example "--pad wants
        // a number from 0 to 4096, not 5000".
        auto number = [&](int64_t nMin, int64_t nMax, int64_t& n) {
            std::string str;
            if (!value(str))
                return false;
            if (!ToInt(str, nMin, nMax, n)) {
                strError = strArg + " wants a number from " + std::to_string(nMin) + " to " + std::to_string(nMax) +
                           ", not " + str;
                return false;
            }
            return true;
        };
        int64_t n = 0;
        std::string str;
        if (strArg == "--help" || strArg == "-h") {
            fHelp = true;
        } else if (strArg == "--about") {
            fAbout = true;
        } else if (strArg == "--depth") {
            // The range 8..16 rejects everything outside it first, and only the two exact depths
            // pass. This message replaces the range message that number would write.
            if (!number(8, 16, n) || (n != 8 && n != 16)) {
                strError = "--depth wants 8 or 16";
                return false;
            }
            nDepth = int32_t(n);
        } else if (strArg == "--grey" || strArg == "--gray") {
            fGrey = true;
        } else if (strArg == "--rgb") {
            fRgb = true;
        } else if (strArg == "--alpha") {
            fAlpha = true;
        } else if (strArg == "--no-alpha") {
            fNoAlpha = true;
        } else if (strArg == "--extra-planes") {
            if (!number(0, 16, n))
                return false;
            nExtraPlanes = int32_t(n);
        } else if (strArg == "--mask") {
            if (!value(strMask))
                return false;
        } else if (strArg == "--rect") {
            if (!value(str) || !ParseRect(str, options.rcSelection)) {
                strError = "--rect wants LEFT,TOP,RIGHT,BOTTOM from 0 to 32767, right of left and below top";
                return false;
            }
        } else if (strArg == "--layout") {
            if (!value(str))
                return false;
            if (str == "layer")
                options.eLayout = PlaneLayout::Layer;
            else if (str == "flat")
                options.eLayout = PlaneLayout::Flat;
            else if (str == "legacy")
                options.eLayout = PlaneLayout::Legacy;
            else {
                strError = "--layout wants layer, flat or legacy";
                return false;
            }
        } else if (strArg == "--pad") {
            if (!number(0, 4096, n))
                return false;
            options.nRowPadding = int32_t(n);
        } else if (strArg == "--image-mode") {
            if (!number(0, 32767, n))
                return false;
            options.nImageMode = int32_t(n);
        } else if (strArg == "--depth-field") {
            if (!number(0, 32767, n))
                return false;
            options.nDepthField = int32_t(n);
        } else if (strArg == "--record") {
            if (!value(strRecord))
                return false;
        } else if (strArg == "--replay") {
            if (!value(strReplay))
                return false;
            // Replaying parameters implies handing the plug-in descriptors, so fDescriptor is set
            // here too.
            options.fDescriptor = true;
        } else if (strArg == "--break-item") {
            if (!value(str) || !DescriptorFile::CheckBreak(str, strError))
                return false;
            lstBreaks.push_back(str);
        } else if (strArg == "--silent") {
            // A later --play-info can override nPlayInfo, but fDescriptor stays set.
            options.nPlayInfo = plugInDialogSilent;
            options.fDescriptor = true;
        } else if (strArg == "--play-info") {
            if (!number(-32768, 32767, n))
                return false;
            // The range checked above is exactly int16_t's range, so the cast cannot wrap.
            options.nPlayInfo = int16_t(n);
        } else if (strArg == "--abort-after") {
            if (!number(0, INT32_MAX, n))
                return false;
            options.nAbortAfter = int32_t(n);
        } else if (strArg == "--no-progress") {
            options.fProgress = false;
        } else if (strArg == "--no-abort-proc") {
            options.fAbort = false;
        } else if (strArg == "--no-advance-state") {
            options.fAdvanceState = false;
        } else if (strArg == "--no-color-services") {
            options.fColorServices = false;
        } else if (strArg == "--no-platform-data") {
            options.fPlatformData = false;
        } else if (strArg == "--no-buffer-suite") {
            options.buffer.fOffered = false;
        } else if (strArg == "--no-handle-suite") {
            options.handle.fOffered = false;
        } else if (strArg == "--no-descriptors") {
            options.descriptorParameters.fOffered = false;
        } else if (strArg == "--suite") {
            if (!value(str) || !ParseSuite(str, options, strError))
                return false;
        } else if (strArg == "--refuse-buffers-after") {
            if (!number(0, INT32_MAX, n))
                return false;
            options.bufferLimits.nRefuseAfter = int32_t(n);
        } else if (strArg == "--fail-locks-after") {
            if (!number(0, INT32_MAX, n))
                return false;
            options.bufferLimits.nFailLocksAfter = int32_t(n);
        } else if (strArg == "--buffer-space") {
            // The upper bound is INT64_MAX, so any value that strtoll can return without overflow
            // is accepted.
            if (!number(0, INT64_MAX, n))
                return false;
            options.bufferLimits.nSpace = n;
        } else if (strArg == "--color") {
            if (!value(str))
                return false;
            std::stringstream parts(str);
            std::string strPart;
            int nPart = 0;
            while (std::getline(parts, strPart, ',')) {
                if (nPart >= 3 || !ToInt(strPart, 0, 255, n)) {
                    // -1 marks a bad part so that the count check below fails. A fourth part also
                    // ends up here.
                    nPart = -1;
                    break;
                }
                options.aColor[nPart++] = int16_t(n);
            }
            if (nPart != 3) {
                strError = "--color wants R,G,B from 0 to 255";
                return false;
            }
        } else if (strArg == "--color-cancel") {
            options.fColorCancel = true;
        } else if (strArg == "--no-parameters") {
            options.fCallParameters = false;
        } else if (strArg == "--repeat") {
            if (!number(1, 1000, n))
                return false;
            nRepeat = int32_t(n);
        } else if (strArg.size() > 1 && strArg[0] == '-' && strArg[1] == '-') {
            strError = "unknown option " + strArg;
            return false;
        } else {
            lstPositional.push_back(strArg);
        }
    }
    // Help returns before the conflict and positional checks, so "--help" on its own succeeds.
    if (fHelp)
        return true;
    if (fGrey && fRgb) {
        strError = "--grey and --rgb exclude each other";
        return false;
    }
    if (fAlpha && fNoAlpha) {
        strError = "--alpha and --no-alpha exclude each other";
        return false;
    }
    // A --rect is seen as given when right exceeds left, which ParseRect guarantees for every
    // rectangle it accepts.
    if (!strMask.empty() && options.rcSelection.right > options.rcSelection.left) {
        strError = "--rect and --mask exclude each other";
        return false;
    }
    // Checked after the loop, so --replay may come before or after --break-item.
    if (!lstBreaks.empty() && strReplay.empty()) {
        strError = "--break-item wants --replay";
        return false;
    }
    // With --about, one to three positionals are allowed and any input and output are still
    // stored. Otherwise exactly three are needed.
    size_t nWanted = fAbout ? 1 : 3;
    if (lstPositional.size() < nWanted || lstPositional.size() > 3) {
        strError = fAbout ? "--about wants the plug-in" : "wants the plug-in, the input PNG and the output PNG";
        return false;
    }
    strPlugin = lstPositional[0];
    if (lstPositional.size() > 1)
        strInput = lstPositional[1];
    if (lstPositional.size() > 2)
        strOutput = lstPositional[2];
    return true;
}
