#pragma once
// The drive list: the mounted volumes of the system, by their mount point.
// It starts at the volume of the process's current folder; Change tells that
// another one was chosen (the folder list then moves to it).

#include <QComboBox>

namespace ui {

class DriveListBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveListBox(QWidget* parent = nullptr);

    // The chosen volume's mount point ("/", "/media/usb").
    QString Drive() const;
    // Chooses the volume that holds the path; 76 when the path does not exist.
    void SetDrive(const QString& ruta);
    void Refresh();

signals:
    void Change(const QString& drive);
};

}  // namespace ui
