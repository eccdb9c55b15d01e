#pragma once
// Small text files as the suite keeps them: CR LF lines, UTF-8 with a Windows-1252 fallback on read
// and the file's encoding kept on save, whole-text files that remember their encoding, the number
// conversions with their exact messages, the file-error texts, and safe saving with the backups it
// keeps. No Qt here.
#include "textfile/conversions.h"
#include "textfile/encodings.h"
#include "textfile/errors.h"
#include "textfile/files.h"
#include "textfile/kept.h"
#include "textfile/number_texts.h"
