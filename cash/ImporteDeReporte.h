#pragma once

#include <QString>

// An amount as the cash reports print it: "$" and the amount in full to the
// cent, as the cash grid shows it.
QString ImporteDeReporte(qint64 centavos);
