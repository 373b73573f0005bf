#pragma once

#include "ErrorDePrelvo.h"

// A configuration or pick-list file that could not be read or written. The
// text names the file.
class ErrorDeArchivo : public ErrorDePrelvo
{
public:
    using ErrorDePrelvo::ErrorDePrelvo;
};
