#pragma once

#include <QString>

// An amount as the cash reports print it: "$" and the amount as the cash
// grid shows it (8 significant digits, separators, two decimals). A figure
// the 8 digits cannot hold (100,000,000 or more once rounded) is written in
// full to the cent instead of in scientific notation, so a total is never
// printed shortened.
QString ImporteDeReporte(qint64 centavos);
