#pragma once

class QString;
class QWidget;

// Types `texto` into `control` key by key, as a user does: accents and all
// (QTest::keyClicks takes Latin-1 only), a line break as Enter.
void Teclear(QWidget* control, const QString& texto);
