#include <QtTest>
class T2 : public QObject { Q_OBJECT };
QTEST_MAIN(T2)
#include "print_queue_test.moc"
